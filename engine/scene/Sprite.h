#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// An image, a frame of an atlas, or a texture made at run time (a snapshot). The content size comes
// from the PNG file's header, so it is known with no renderer; the pixels are loaded the first time
// the sprite is drawn in sight of the screen. A missing or broken image gives an empty sprite (size 0,
// nothing drawn) and one message naming the file.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // A frame registered by SpriteFrameCache (from an atlas .plist).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithTexture(Texture* texture);
    bool init() override;
    ~Sprite() override;

    // Shows another image file ("re-imaging"); the content size follows the new image.
    bool setTexture(const std::string& file);
    void setTexture(Texture* texture);
    bool setSpriteFrame(const std::string& frameName);
    const std::string& getFile() const { return _file; }
    Texture* getTexture() const { return _texture; }
    // The part of the image shown, in image pixels (y down from the image's top-left).
    const Rect& getTextureRect() const { return _textureRect; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }
    BlendMode getBlendMode() const { return _blendMode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

protected:
    // The texture to draw with: the one held, or the file's through the renderer's cache.
    Texture* resolveTexture(Renderer& renderer);

    std::string _file;           // image file; empty for a run-time texture
    Texture* _texture = nullptr; // retained once resolved
    Rect _textureRect;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blendMode = BlendMode::Normal;
};

} // namespace engine
