#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A picture. The content size is the image's size unless set; the image is stretched to it. A
// missing image shows nothing (reported once by the sprite) and keeps its set size.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    bool init() override;

    void loadTexture(const std::string& file);
    // A frame registered from an atlas, in place of a file.
    void loadTextureFrame(const std::string& frameName);
    Sprite* getSprite() const { return _sprite; }

    void setColor(const Color3B& color) override;
    // A dim picture is shaded and faded, so a star not yet reached or a booster not bought reads as off.
    void setBright(bool bright) override;
    // Fixes the size; the image is stretched to it from now on.
    void setContentSize(const Size& size) override;

protected:
    ImageView() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

private:
    void imageChanged();
    void refreshShade();

    Sprite* _sprite = nullptr;
    bool _customSize = false;
};

} // namespace engine
