/*
 * Shows a rectangle of an image as one textured quad. The source is a file, an atlas frame or a
 * ready texture; each setter replaces the last source and sets _textureRect and the content size
 * at once. Files and frames leave only a name in _file, and draw gets the pixels through
 * resolveTexture when they are needed. The sprite retains what _texture holds, so every path that
 * replaces it releases the old one.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/FileUtils.h"
#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    if (sprite) {
        sprite->setTexture(file);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    if (sprite) {
        sprite->setSpriteFrame(frameName);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // A null texture (a snapshot taken with no renderer) still gives a sprite, an empty one.
    Sprite* sprite = create();
    if (sprite && texture) {
        sprite->setTexture(texture);
    }
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite::~Sprite() {
    if (_texture) {
        _texture->release();
    }
}

bool Sprite::setTexture(const std::string& file) {
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
    _file = file;
    int width = 0;
    int height = 0;
    if (file.empty() || !ImageInfo::readPngSize(file, width, height)) {
        // The same key as the texture cache's, so drawing later does not report the file again.
        if (!file.empty()) {
            Log::warnOnce(file, FileUtils::getInstance().isFileExist(file)
                                    ? file + ": not a PNG image"
                                    : file + ": missing or unreadable");
        }
        // On failure _file still holds the name, but the zero content size makes draw return
        // before it could ask for the texture.
        _textureRect = Rect();
        setContentSize(Size());
        return false;
    }
    _textureRect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Retaining before releasing means that passing the texture already held cannot drop its last
    // reference in between.
    if (texture) {
        texture->retain();
    }
    if (_texture) {
        _texture->release();
    }
    _texture = texture;
    // With no file name resolveTexture cannot reload, so it returns this texture as it is, even
    // when stale.
    _file.clear();
    const float width = texture ? static_cast<float>(texture->getWidth()) : 0.0f;
    const float height = texture ? static_cast<float>(texture->getHeight()) : 0.0f;
    _textureRect = Rect(0, 0, width, height);
    setContentSize(Size(width, height));
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrame(frameName);
    if (!frame) {
        Log::warnOnce(frameName, frameName + ": no such sprite frame (its atlas was not read)");
        _file.clear();
        _textureRect = Rect();
        setContentSize(Size());
        return false;
    }
    // The frame's fields are copied, so the sprite does not depend on the cache entry afterwards.
    _file = frame->textureFile;
    _textureRect = frame->rect;
    setContentSize(frame->rect.size);
    return true;
}

// Returns null when there is neither texture nor file. A null from the renderer is not remembered,
// so the next draw asks again.
Texture* Sprite::resolveTexture(Renderer& renderer) {
    if (_texture) {
        // A texture of a renderer that is gone (or of another one) is swapped for this renderer's.
        const SdlRenderer* owner = _texture->getOwner();
        // Stale means the handle is gone or the owner is another renderer; a texture with a handle
        // and no owner counts as usable.
        const bool stale =
            !_texture->getHandle() || (owner && static_cast<const Renderer*>(owner) != &renderer);
        if (!stale || _file.empty()) {
            return _texture;
        }
        _texture->release();
        _texture = nullptr;
    }
    if (_file.empty()) {
        return nullptr;
    }
    _texture = renderer.textureForFile(_file);
    if (_texture) {
        _texture->retain();
    }
    return _texture;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    if (w <= 0 || h <= 0) {
        return;
    }
    // A picture off the screen shows nothing, and its pixels need not be loaded until it comes in
    // sight (the backgrounds of a map far from where it is scrolled).
    if (Renderer::isOutOfSight(nodeToWorld, Rect(0, 0, w, h))) {
        return;
    }
    // Nothing shows at opacity 0, but a warming pass still loads the texture, so a later draw
    // finds it in _texture.
    if (displayedOpacity == 0) {
        if (renderer.isWarming()) {
            resolveTexture(renderer);
        }
        return;
    }
    Texture* texture = resolveTexture(renderer);
    if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) {
        return;
    }
    const float texW = static_cast<float>(texture->getWidth());
    const float texH = static_cast<float>(texture->getHeight());
    // Texture coordinates are fractions of the whole image: a rect at x 64, 32 wide, in a texture
    // 256 wide gives u0 0.25 and u1 0.375. Flipping swaps these and leaves the quad in place.
    float u0 = _textureRect.getMinX() / texW;
    float u1 = _textureRect.getMaxX() / texW;
    float vTop = _textureRect.getMinY() / texH;
    float vBottom = _textureRect.getMaxY() / texH;
    if (_flippedX) {
        std::swap(u0, u1);
    }
    if (_flippedY) {
        std::swap(vTop, vBottom);
    }
    renderer.drawQuad(texture, nodeToWorld, Rect(0, 0, w, h), QuadUV{u0, u1, vTop, vBottom},
                      Color4B{_color.r, _color.g, _color.b, displayedOpacity}, _blendMode);
}

} // namespace engine
