/*
 * Shows a button as up to three stacked sprites, one visible at a time, with an optional title
 * above them. A change of image, size or title text runs layoutChildren, which fits the sprites to
 * the content size, centres the title and finishes with refreshFaces. A change of brightness,
 * enabling, colour or highlight needs no layout and goes straight to refreshFaces, which derives
 * the visible sprite and its shade from the current state. init must have succeeded before an
 * image is loaded, because the loaders use the normal sprite without a check.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

const Color3B PRESSED_SHADE{200, 200, 200};
const Color3B DIM_SHADE{128, 128, 128};

// Scales each channel of a by b, with 255 as one: 200 by 128 gives 200 * 128 / 255 = 100, rounded
// down. The products are computed as int, so they don't overflow a byte before the division.
Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B{static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
                   static_cast<std::uint8_t>(a.b * b.b / 255)};
}

// Replaces face with a sprite of file, or drops it for an empty name.
void replaceFace(Button* owner, Sprite*& face, const std::string& file, const std::string& normalFile) {
    // The old face goes first whatever the new name is, so an early return below leaves face null,
    // which refreshFaces takes as the sign to shade the normal face.
    if (face) {
        owner->removeChild(face);
        face = nullptr;
    }
    // Naming the normal image again is the same as naming none: the shaded fallback looks better
    // than two identical faces.
    if (file.empty() || file == normalFile) {
        return;
    }
    face = Sprite::create(file);
    if (face) {
        owner->addChild(face, 0);
    }
}

} // namespace

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    Button* button = create();
    if (button) {
        button->loadTextures(normalImage, pressedImage, disabledImage);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    _normal = Sprite::create();
    if (!_normal) {
        return false;
    }
    addChild(_normal, 0);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage) {
    // The normal image has to come first: the other two loaders compare their name with the file
    // the normal sprite holds at that moment.
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
}

void Button::loadTextureNormal(const std::string& file) {
    // An empty name keeps the picture the normal sprite already has.
    if (!file.empty()) {
        _normal->setTexture(file);
    }
    // Goes through Node because this class's own setContentSize would set _customSize, and later
    // images would then no longer size the button.
    if (!_customSize) {
        Node::setContentSize(_normal->getContentSize());
    }
    layoutChildren();
}

void Button::loadTexturePressed(const std::string& file) {
    replaceFace(this, _pressed, file, _normal->getFile());
    layoutChildren();
}

void Button::loadTextureDisabled(const std::string& file) {
    replaceFace(this, _disabled, file, _normal->getFile());
    layoutChildren();
}

void Button::setTitleText(const std::string& text) {
    if (!_title) {
        // An empty text creates no label, but a label that already exists is kept and given the
        // empty string.
        if (text.empty()) {
            return;
        }
        _title = Label::create(text, Label::DEFAULT_FONT, _titleFontSize);
        if (!_title) {
            return;
        }
        _title->setTextColor(_titleColor);
        addChild(_title, 1);
    } else {
        _title->setString(text);
    }
    layoutChildren();
}

std::string Button::getTitleText() const {
    return _title ? _title->getString() : std::string();
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    if (_title) {
        _title->setFontSize(size);
        layoutChildren();
    }
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (_title) {
        _title->setTextColor(color);
    }
}

void Button::setBright(bool bright) {
    Widget::setBright(bright);
    refreshFaces();
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    refreshFaces();
}

void Button::setColor(const Color3B& color) {
    Node::setColor(color);
    refreshFaces();
}

void Button::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    layoutChildren();
}

Sprite* Button::getShownFace() const {
    // Relies on refreshFaces having left exactly one face visible; if neither of these two is, the
    // normal one is on show.
    for (Sprite* face : {_pressed, _disabled}) {
        if (face && face->isVisible()) {
            return face;
        }
    }
    return _normal;
}

void Button::onHighlightChanged() {
    refreshFaces();
}

void Button::refreshFaces() {
    // Dim is tested before the highlight, so a disabled button that is still held looks disabled,
    // not pressed.
    const bool dim = !isBright() || !isEnabled();
    Sprite* shown = _normal;
    Color3B shade = Color3B::WHITE;
    if (dim) {
        if (_disabled) {
            shown = _disabled;
        } else {
            shade = DIM_SHADE;
        }
    } else if (isHighlighted()) {
        if (_pressed) {
            shown = _pressed;
        } else {
            shade = PRESSED_SHADE;
        }
    }
    for (Sprite* face : {_normal, _pressed, _disabled}) {
        if (face) {
            face->setVisible(face == shown);
            // The button's own colour tints every face, while the shade goes only on the one
            // shown. Both are recomputed from getColor each time, so repeated presses don't darken
            // the face further.
            face->setColor(multiply(getColor(), face == shown ? shade : Color3B::WHITE));
        }
    }
}

void Button::layoutChildren() {
    for (Sprite* face : {_normal, _pressed, _disabled}) {
        fitSprite(face, _contentSize);
    }
    if (_title) {
        _title->setAnchorPoint(Vec2(0.5f, 0.5f));
        _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    }
    // Loading may have added or dropped a face, so the choice of the visible one is made again.
    refreshFaces();
}

} // namespace engine
