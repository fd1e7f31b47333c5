/*
 * Shows a partly filled image by cutting the drawn quad and its texture coordinates to the same
 * share of the width. loadTexture reads the image's size without creating a texture; draw asks the
 * renderer for the texture by file name each time it has something to show. The fill and direction
 * are plain state that getFilledRect turns into a rectangle on demand, so they can be set in
 * either order.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(file);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    return Widget::init();
}

void LoadingBar::loadTexture(const std::string& file) {
    _file = file;
    int width = 0;
    int height = 0;
    if (!file.empty() && !ImageInfo::readPngSize(file, width, height)) {
        Log::warnOnce(file, file + ": missing or not a PNG image");
        _file.clear();
    }
    if (!_customSize) {
        // Calls the Node version because this class's own override would set _customSize, and the
        // next image could no longer set the size.
        Node::setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    }
}

void LoadingBar::setPercent(float percent) {
    // NaN fails both comparisons of clamp's contract; treat it as empty.
    _percent = percent == percent ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

Rect LoadingBar::getFilledRect() const {
    // With a content width of 200 and 25 percent, the width is 50 and x is 0 for Left or 150 for
    // Right.
    const float width = _contentSize.width * _percent / 100.0f;
    const float x = _direction == Direction::Left ? 0.0f : _contentSize.width - width;
    return Rect(x, 0, width, _contentSize.height);
}

void LoadingBar::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (_file.empty() || _percent <= 0.0f || _contentSize.width <= 0 || _contentSize.height <= 0) {
        return;
    }
    Texture* texture = renderer.textureForFile(_file);
    if (!texture) {
        return;
    }
    const Rect filled = getFilledRect();
    // Safe from division by zero because draw has already returned for a width of 0. In the
    // 200-wide example filled from the right, u runs from 0.75 to 1.
    const float u0 = filled.getMinX() / _contentSize.width;
    const float u1 = filled.getMaxX() / _contentSize.width;
    renderer.drawQuad(texture, nodeToWorld, filled, QuadUV{u0, u1, 0, 1},
                      Color4B{_color.r, _color.g, _color.b, displayedOpacity}, BlendMode::Normal);
}

} // namespace engine
