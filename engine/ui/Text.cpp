/*
 * Presents a Label child as a widget, forwarding text, font and colour settings to it. The setters
 * that can change the text's size or placement end in relayout, which updates the widget's size
 * and places the label inside it. The label is created in init, so the setters may be called only
 * after init has succeeded.
 */
#include "engine/ui/Text.h"

namespace engine {

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* label = create();
    if (label) {
        label->setFontName(fontFile);
        label->setFontSize(fontSize);
        label->setString(text);
    }
    return label;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    _label = Label::create("", _fontFile, 24.0f);
    if (!_label) {
        return false;
    }
    addChild(_label);
    relayout();
    return true;
}

void Text::setString(const std::string& text) {
    if (text != _label->getString()) {
        _label->setString(text);
        relayout();
    }
}

const std::string& Text::getString() const {
    return _label->getString();
}

void Text::setFontName(const std::string& fontFile) {
    if (fontFile == _fontFile) {
        return;
    }
    // Label takes its font only at creation: make a new one with the same settings.
    Label* label = Label::create(_label->getString(), fontFile, _label->getFontSize());
    // When the new label cannot be made, the old one and _fontFile stay as they were, so the same
    // font can be tried again.
    if (!label) {
        return;
    }
    _fontFile = fontFile;
    label->setTextColor(_label->getTextColor());
    label->setColor(_label->getColor());
    // The settings are read before this call because the widget holds the old label only as a
    // child, and removing it may destroy it.
    removeChild(_label);
    _label = label;
    addChild(_label);
    relayout();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    relayout();
}

float Text::getFontSize() const {
    return _label->getFontSize();
}

void Text::setTextColor(const Color3B& color) {
    _label->setTextColor(color);
}

const Color3B& Text::getTextColor() const {
    return _label->getTextColor();
}

void Text::setTextHorizontalAlignment(TextAlign align) {
    _align = align;
    relayout();
}

void Text::setOutline(int width, const Color3B& color) {
    _label->setOutline(width, color);
    relayout();
}

void Text::setColor(const Color3B& color) {
    Node::setColor(color);
    _label->setColor(color);
}

void Text::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    relayout();
}

void Text::relayout() {
    _label->setAlignment(_align);
    if (!_customSize) {
        // Goes to Node directly: this class's override would mark the size as fixed and call
        // relayout again without end.
        Node::setContentSize(_label->getContentSize());
    }
    float anchorX = 0.5f;
    if (_align == TextAlign::Left) {
        anchorX = 0.0f;
    } else if (_align == TextAlign::Right) {
        anchorX = 1.0f;
    }
    // The anchor and the position use the same fraction, so the matching edges meet. In a box 200
    // wide, Right puts the label's right edge at x 200 and Center puts its middle at 100.
    _label->setAnchorPoint(Vec2(anchorX, 0.5f));
    _label->setPosition(_contentSize.width * anchorX, _contentSize.height / 2);
}

} // namespace engine
