/*
 * Draws a string as a row of equal cells cut from one glyph image. The text and cell size alone
 * fix the content size, so layout does not need the image. draw() asks the renderer for the image
 * each time and keeps no reference to it, then gathers the glyphs' quads into one vertex and index
 * list for a single drawTriangles call.
 */
#include "engine/scene/LabelAtlas.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, char startChar) {
    auto* label = new LabelAtlas();
    if (label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char startChar) {
    if (!Node::init() || itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Comes after the cell size is stored, because the content size is computed from it.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // Counts bytes, so a character encoded in several bytes takes several cells.
    setContentSize(Size(static_cast<float>(_itemWidth) * static_cast<float>(_text.size()),
                        static_cast<float>(_itemHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (_text.empty() || displayedOpacity == 0) {
        return;
    }
    Texture* texture = renderer.textureForFile(_charMapFile);
    if (!texture) {
        return;
    }
    // Whole cells only: an image 100 wide with cells of 16 has 6 columns, and the last 4 pixels
    // are unused.
    const int columns = texture->getWidth() / _itemWidth;
    const int rows = texture->getHeight() / _itemHeight;
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const float texW = static_cast<float>(texture->getWidth());
    const float texH = static_cast<float>(texture->getHeight());
    const float w = static_cast<float>(_itemWidth);
    const float h = static_cast<float>(_itemHeight);
    const AffineTransform& t = nodeToWorld;
    const std::uint8_t a = displayedOpacity;

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(_text.size() * 4);
    indices.reserve(_text.size() * 6);
    for (std::size_t i = 0; i < _text.size(); ++i) {
        // Both sides go through unsigned char, so bytes above 127 count upwards instead of turning
        // negative where char is signed.
        const int glyph = static_cast<unsigned char>(_text[i]) - static_cast<unsigned char>(_startChar);
        // A skipped character still leaves a gap one cell wide, since x0 is computed from i.
        if (glyph < 0 || glyph >= columns * rows) {
            continue; // not in the image
        }
        // Glyphs run left to right, then on to the next row of the image.
        const float u0 = static_cast<float>((glyph % columns) * _itemWidth) / texW;
        const float u1 = u0 + w / texW;
        const float vTop = static_cast<float>((glyph / columns) * _itemHeight) / texH;
        const float vBottom = vTop + h / texH;
        const float x0 = w * static_cast<float>(i);
        const float x1 = x0 + w;
        // Corners go from bottom left to bottom right, top right and top left. Node y points up
        // while v grows down the image, so the corners at y 0 take vBottom.
        const Vec2 corners[4] = {t.apply({x0, 0}), t.apply({x1, 0}), t.apply({x1, h}), t.apply({x0, h})};
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {vBottom, vBottom, vTop, vTop};
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(
                Vertex{corners[k].x, corners[k].y, _color.r, _color.g, _color.b, a, us[k], vs[k]});
        }
        // Two triangles share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + k);
        }
    }
    if (!indices.empty()) {
        renderer.drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()), BlendMode::Normal);
    }
}

} // namespace engine
