#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Sprite;

// A touchable picture with three faces: normal, pressed (while a claimed touch is held on it) and
// disabled (while dim or disabled). A face left without its own image falls back to the normal one:
// pressed then darkens it slightly, dim greys it. The content size is the normal image's size
// unless set; the faces are stretched to it. An optional title is drawn centred over the faces.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    bool init() override;

    // An empty name leaves that face to the normal image.
    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    // The face on show now (the normal one when it stands in for a missing pressed or disabled face).
    Sprite* getShownFace() const;
    // Null until a title is set.
    Label* getTitleLabel() const { return _title; }

    void setBright(bool bright) override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    // Fixes the size; the faces are stretched to it from now on.
    void setContentSize(const Size& size) override;

protected:
    Button() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    void onHighlightChanged() override;

private:
    void refreshFaces();
    void layoutChildren();

    Sprite* _normal = nullptr;
    Sprite* _pressed = nullptr;  // null: the normal face, darkened
    Sprite* _disabled = nullptr; // null: the normal face, greyed
    Label* _title = nullptr;
    float _titleFontSize = 24.0f;
    Color3B _titleColor;
    bool _customSize = false;
};

} // namespace engine
