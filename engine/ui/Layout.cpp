/*
 * Draws a panel's background beneath its children: a colour fill, an image, or the image over the
 * fill. The setters only store what to draw; setBackgroundImage also reads the PNG's size from the
 * file, so the panel has its size before any renderer is involved. draw then asks the renderer for
 * the texture by name on each call.
 */
#include "engine/ui/Layout.h"

#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.0f, 0.0f));
    return true;
}

void Layout::setBackgroundColor(const Color4B& color) {
    _backgroundColor = color;
    _hasBackgroundColor = true;
}

void Layout::setBackgroundImage(const std::string& file) {
    _backgroundImage = file;
    if (file.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    // The name is cleared on failure, so draw doesn't ask for a texture that can't be had, and the
    // size stays as it was.
    if (!ImageInfo::readPngSize(file, width, height)) {
        Log::warnOnce(file, file + ": missing or not a PNG image");
        _backgroundImage.clear();
        return;
    }
    if (!_customSize) {
        // Node's setter leaves _customSize false, so a later image may size the panel again.
        Node::setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    }
}

void Layout::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (_contentSize.width <= 0 || _contentSize.height <= 0) {
        return;
    }
    const Rect area(0, 0, _contentSize.width, _contentSize.height);
    if (_hasBackgroundColor) {
        // The fill's own alpha is scaled by the displayed opacity: 128 at opacity 128 gives 64.
        const auto alpha = static_cast<std::uint8_t>(_backgroundColor.a * displayedOpacity / 255);
        renderer.drawQuad(nullptr, nodeToWorld, area, QuadUV{0, 1, 0, 1},
                          Color4B{_backgroundColor.r, _backgroundColor.g, _backgroundColor.b, alpha},
                          BlendMode::Normal);
    }
    if (!_backgroundImage.empty()) {
        if (Texture* texture = renderer.textureForFile(_backgroundImage)) {
            // The node's colour tints the image only; the fill above uses its own colour.
            renderer.drawQuad(texture, nodeToWorld, area, QuadUV{0, 1, 0, 1},
                              Color4B{_color.r, _color.g, _color.b, displayedOpacity}, BlendMode::Normal);
        }
    }
}

} // namespace engine
