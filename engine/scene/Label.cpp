/*
 * Draws text as one textured quad, keeping measuring apart from rendering. Setters that can change
 * the text's size measure it again at once and update the content size, which needs no renderer;
 * those that change only its look mark the texture dirty. draw() makes the texture when it is
 * first needed, and again once it is dirty or stale, then places it in the content box.
 */
#include "engine/scene/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/ScreenFitting.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Measuring and rendering both build their style here, so the size laid out belongs to the same
// font and outline as the picture.
TextStyle styleOf(const std::string& fontFile, float fontSize, const Color3B& color, TextAlign align,
                  int outline, const Color3B& outlineColor) {
    TextStyle style;
    style.fontFile = fontFile;
    style.fontSize = fontSize;
    style.color = color;
    style.align = align;
    style.outlineWidth = outline;
    style.outlineColor = outlineColor;
    return style;
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new Label();
    if (label->initWithText(text, fontFile, fontSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithText(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    _fontFile = fontFile;
    // A size of zero or less becomes 1 here, whereas setFontSize ignores it and keeps the old
    // size.
    _fontSize = fontSize > 0 ? fontSize : 1.0f;
    // A missing font is reported by the measuring and leaves an empty label, not a failed one.
    relayout();
    return true;
}

Label::~Label() {
    if (_texture) {
        _texture->release();
    }
}

void Label::setString(const std::string& text) {
    if (text == _text) {
        return;
    }
    _text = text;
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == _fontSize) {
        return;
    }
    _fontSize = size;
    relayout();
}

void Label::setTextColor(const Color3B& color) {
    if (color == _textColor) {
        return;
    }
    _textColor = color;
    _textureDirty = true;
}

void Label::setAlignment(TextAlign align) {
    if (align == _align) {
        return;
    }
    _align = align;
    _textureDirty = true;
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setOutline(int width, const Color3B& color) {
    _outlineWidth = width > 0 ? width : 0;
    _outlineColor = color;
    relayout();
}

void Label::relayout() {
    TextRasterizer::measure(
        _text, styleOf(_fontFile, _fontSize, _textColor, _align, _outlineWidth, _outlineColor), _textSize);
    // Each axis is chosen by itself: dimensions of 300 x 0 around text measured at 120 x 30 give a
    // content size of 300 x 30.
    setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : _textSize.width,
                        _dimensions.height > 0 ? _dimensions.height : _textSize.height));
    _textureDirty = true;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (_text.empty() || displayedOpacity == 0 || _textSize.width <= 0 || _textSize.height <= 0) {
        return;
    }
    // Drawn at the window's pixel density, so the text stays crisp in a window larger than the design.
    float scale = ScreenFitting::get().getFitScale();
    // Written as a negated test so that NaN falls back to 1 as well.
    if (!(scale > 0)) {
        scale = 1;
    }
    // Stale means that the handle is gone, the fit scale has changed, or another renderer owns the
    // texture.
    const bool stale =
        _texture &&
        (!_texture->getHandle() || scale != _textureScale ||
         (_texture->getOwner() && static_cast<const Renderer*>(_texture->getOwner()) != &renderer));
    // When the renderer declines, the flag stays set and a later draw tries again.
    if ((_textureDirty || stale) && renderer.mayPrepareNow()) {
        if (_texture) {
            _texture->release();
            _texture = nullptr;
        }
        // Cleared before rendering, so a failed render is not repeated each frame; it is tried
        // again once a setter marks the texture dirty.
        _textureDirty = false;
        _textureScale = scale;
        TextBitmap bitmap;
        const TextStyle style =
            styleOf(_fontFile, _fontSize, _textColor, _align, _outlineWidth, _outlineColor);
        if (TextRasterizer::render(_text, style, scale, bitmap)) {
            // The bitmap has the scaled pixel size, while the texture is also told the unscaled
            // text size.
            _texture =
                renderer.createTexture(bitmap.width, bitmap.height, bitmap.rgba.data(),
                                       static_cast<int>(_textSize.width), static_cast<int>(_textSize.height));
            if (_texture) {
                // The label's own reference, given back on replacement or in the destructor.
                _texture->retain();
            }
        }
    }
    if (!_texture) {
        return;
    }
    // The text block sits in the content box by the alignment, centred vertically.
    const float boxW = _contentSize.width;
    const float boxH = _contentSize.height;
    const float tw = _textSize.width;
    const float th = _textSize.height;
    float x0 = 0;
    // In a box 200 wide, text 120 wide starts at 40 when centred and at 80 when aligned right.
    if (_align == TextAlign::Center) {
        x0 = (boxW - tw) / 2;
    } else if (_align == TextAlign::Right) {
        x0 = boxW - tw;
    }
    const float y0 = (boxH - th) / 2;
    renderer.drawQuad(_texture, nodeToWorld, Rect(x0, y0, tw, th), QuadUV{0, 1, 0, 1},
                      Color4B{_color.r, _color.g, _color.b, displayedOpacity}, BlendMode::Normal);
}

} // namespace engine
