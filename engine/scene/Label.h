#pragma once

#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A line (or lines, split at '\n') of text in a TrueType font from the assets, drawn crisp at 1:1.
// The content size is the text's measured size, or the fixed dimensions when set; it is measured
// with no renderer. A missing font is reported once and the label draws nothing.
class Label : public Node {
public:
    static constexpr const char* DEFAULT_FONT = TextStyle::DEFAULT_FONT;

    static Label* create(const std::string& text, const std::string& fontFile = DEFAULT_FONT,
                         float fontSize = 24.0f);
    bool initWithText(const std::string& text, const std::string& fontFile, float fontSize);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color3B& color);
    const Color3B& getTextColor() const { return _textColor; }
    void setAlignment(TextAlign align);
    TextAlign getAlignment() const { return _align; }
    // A box of fixed size the text is aligned in; 0 x 0 fits the box to the text.
    void setDimensions(float width, float height);
    // An outline of width pixels around the glyphs; 0 turns it off.
    void setOutline(int width, const Color3B& color);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

protected:
    void relayout();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 24.0f;
    Color3B _textColor;
    TextAlign _align = TextAlign::Center;
    Size _dimensions;
    int _outlineWidth = 0;
    Color3B _outlineColor{60, 30, 10};
    Texture* _texture = nullptr; // rendered lazily, dropped when the text changes
    bool _textureDirty = true;
    Size _textSize;          // the measured text block, at 1:1
    float _textureScale = 0; // pixels per design unit the texture was drawn at
};

} // namespace engine
