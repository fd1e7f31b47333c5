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
    _sprite->setColor(color);
}

void ImageView::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    fitSprite(_sprite, _contentSize);
}

void ImageView::imageChanged() {
    // The sprite's own size is the image's; stretching is the view's scale on it.
    _sprite->setScale(1.0f);
    if (!_customSize) {
        Node::setContentSize(_sprite->getContentSize());
    }
    fitSprite(_sprite, _contentSize);
}

} // namespace engine
