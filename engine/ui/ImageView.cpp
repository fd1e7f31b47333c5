/*
 * Shows one picture through a child sprite that init creates and the other methods use unchecked.
 * Both loaders end in imageChanged, which takes over the picture's size unless setContentSize has
 * fixed one, then fits the sprite to the view. Colour and brightness meet in refreshShade, which
 * sets the sprite's tint and opacity from scratch.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& file) {
    ImageView* view = create();
    if (view) {
        view->loadTexture(file);
    }
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    _sprite = Sprite::create();
    if (!_sprite) {
        return false;
    }
    addChild(_sprite);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    _sprite->setTexture(file);
    imageChanged();
}

void ImageView::loadTextureFrame(const std::string& frameName) {
    _sprite->setSpriteFrame(frameName);
    imageChanged();
}

void ImageView::setColor(const Color3B& color) {
    Node::setColor(color);
    refreshShade();
}

void ImageView::setBright(bool bright) {
    Widget::setBright(bright);
    refreshShade();
}

void ImageView::refreshShade() {
    const Color3B& c = getColor();
    // Both branches set colour and opacity, so going bright again fully undoes the dim look.
    if (isBright()) {
        _sprite->setColor(c);
        _sprite->setOpacity(255);
        return;
    }
    constexpr int shade = 120;
    // A dim white channel becomes 255 * 120 / 255 = 120, and one of 200 becomes 94.
    _sprite->setColor(Color3B{static_cast<std::uint8_t>(c.r * shade / 255),
                              static_cast<std::uint8_t>(c.g * shade / 255),
                              static_cast<std::uint8_t>(c.b * shade / 255)});
    _sprite->setOpacity(170);
}

void ImageView::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    fitSprite(_sprite, _contentSize);
}

void ImageView::imageChanged() {
    // The sprite's own size is the image's; stretching is the view's scale on it.
    _sprite->setScale(1.0f);
    // Calls Node directly so that _customSize stays false and the next image can size the view
    // again.
    if (!_customSize) {
        Node::setContentSize(_sprite->getContentSize());
    }
    fitSprite(_sprite, _contentSize);
}

} // namespace engine
