#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// A panel that holds other widgets, with an optional background: a colour fill, an image stretched
// to the content size, or both (the image over the fill). Its anchor point is its bottom-left corner
// by default. Touch-enabled, it takes the touches on its area that no widget in front of it took.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackgroundColor(const Color4B& color);
    void clearBackgroundColor() { _hasBackgroundColor = false; }
    bool hasBackgroundColor() const { return _hasBackgroundColor; }
    const Color4B& getBackgroundColor() const { return _backgroundColor; }
    // An empty name removes the image. With no size set, the panel takes the image's size. A
    // missing image draws nothing and is reported once.
    void setBackgroundImage(const std::string& file);
    const std::string& getBackgroundImage() const { return _backgroundImage; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

protected:
    Layout() = default;
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

private:
    std::string _backgroundImage;
    Color4B _backgroundColor;
    bool _hasBackgroundColor = false;
    bool _customSize = false;
};

} // namespace engine
