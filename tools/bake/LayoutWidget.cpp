/*
 * Builds a tree of UI widgets through chained calls and turns it into layout JSON. The static
 * makers fix the type string and its first fields, the setters fill optional fields and return the
 * same object, and add() nests finished widgets. document() then opens the file object and hands
 * the writer to write(), which calls itself for the children. Unset optionals carry through to the
 * output as absent keys, so setting a field at all changes the file.
 */
#include "tools/bake/LayoutWidget.h"

#include "tools/bake/JsonWriter.h"

#include <cmath>

namespace bake {

// A panel has no picture to take a size from, so without this explicit size width() and height()
// would return 0.
LayoutWidget LayoutWidget::panel(double width, double height) {
    LayoutWidget w("Panel");
    w.size(width, height);
    return w;
}

LayoutWidget LayoutWidget::image(const art::ArtImage& picture) {
    LayoutWidget w("ImageView");
    w._image = picture;
    return w;
}

LayoutWidget LayoutWidget::button(const art::ArtImage& face, const art::ArtImage& pressed) {
    LayoutWidget w("Button");
    w._image = face;
    w._pressedImage = pressed;
    return w;
}

// Leaves _pressedImage unset, so the file gets no "pressedImage" key instead of a second copy of
// the face.
LayoutWidget LayoutWidget::button(const art::ArtImage& face) {
    LayoutWidget w("Button");
    w._image = face;
    return w;
}

LayoutWidget LayoutWidget::text(const std::string& text, double fontSize) {
    LayoutWidget w("Text");
    w._text = text;
    w._fontSize = fontSize;
    return w;
}

LayoutWidget LayoutWidget::loadingBar(const art::ArtImage& fill) {
    LayoutWidget w("LoadingBar");
    w._image = fill;
    return w;
}

LayoutWidget& LayoutWidget::tag(int tag) {
    _tag = tag;
    return *this;
}

LayoutWidget& LayoutWidget::name(const std::string& name) {
    _name = name;
    return *this;
}

LayoutWidget& LayoutWidget::at(double x, double y) {
    _x = x;
    _y = y;
    return *this;
}

LayoutWidget& LayoutWidget::size(double width, double height) {
    _width = width;
    _height = height;
    return *this;
}

LayoutWidget& LayoutWidget::anchor(double x, double y) {
    _anchorX = x;
    _anchorY = y;
    return *this;
}

LayoutWidget& LayoutWidget::scale(double x, double y) {
    _scaleX = x;
    _scaleY = y;
    return *this;
}

LayoutWidget& LayoutWidget::rotation(double degrees) {
    _rotation = degrees;
    return *this;
}

// Only false is ever stored here, so a widget that was not hidden has no "visible" key.
LayoutWidget& LayoutWidget::hidden() {
    _visible = false;
    return *this;
}

LayoutWidget& LayoutWidget::opacity(int opacity) {
    _opacity = opacity;
    return *this;
}

LayoutWidget& LayoutWidget::z(int z) {
    _z = z;
    return *this;
}

LayoutWidget& LayoutWidget::touchable(bool touchable) {
    _touchable = touchable;
    return *this;
}

LayoutWidget& LayoutWidget::color(const Rgba& colour) {
    _color = colour;
    return *this;
}

LayoutWidget& LayoutWidget::disabledImage(const art::ArtImage& picture) {
    _disabledImage = picture;
    return *this;
}

// Shares _text and _fontSize with the text() maker, so calling this on a text widget replaces its
// string and font size.
LayoutWidget& LayoutWidget::title(const std::string& text, double fontSize) {
    _text = text;
    _fontSize = fontSize;
    return *this;
}

LayoutWidget& LayoutWidget::textColor(const Rgba& colour) {
    _textColor = colour;
    return *this;
}

LayoutWidget& LayoutWidget::align(Align align) {
    _align = align;
    return *this;
}

LayoutWidget& LayoutWidget::outline(int pixels) {
    _outline = pixels;
    return *this;
}

LayoutWidget& LayoutWidget::percent(double percent) {
    _percent = percent;
    return *this;
}

LayoutWidget& LayoutWidget::fillFromRight() {
    _fromRight = true;
    return *this;
}

// Stores a copy of the child with its whole subtree. Finish the child first: changes made to the
// original after this call do not reach the tree.
LayoutWidget& LayoutWidget::add(const LayoutWidget& child) {
    _children.push_back(child);
    return *this;
}

// The optional is tested for presence, so an explicit width of 0 wins over the picture's. Scale is
// not applied.
double LayoutWidget::width() const {
    if (_width) {
        return *_width;
    }
    return _image ? _image->width : 0;
}

double LayoutWidget::height() const {
    if (_height) {
        return *_height;
    }
    return _image ? _image->height : 0;
}

namespace {

// Clamps each channel to 0..1 before scaling, then rounds: 0.5 gives 127.5 and is written as 128,
// while 1.2 is written as 255.
void writeColour(JsonWriter& out, const Rgba& c) {
    auto byte = [](double unit) {
        return static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, unit)) * 255));
    };
    out.beginArray(true);
    out.value(byte(c.r));
    out.value(byte(c.g));
    out.value(byte(c.b));
    // An opaque colour is written with three entries, a translucent one with four.
    if (c.a < 1.0) {
        out.value(byte(c.a));
    }
    out.endArray();
}

const char* alignName(LayoutWidget::Align align) {
    switch (align) {
    case LayoutWidget::Align::Left:
        return "left";
    case LayoutWidget::Align::Right:
        return "right";
    case LayoutWidget::Align::Center:
        break;
    }
    // Center leaves the switch by its break and gets its name here.
    return "center";
}

} // namespace

// The caller must have the writer where a value is due: after a key, or inside an array. The
// helpers below test whether a field was set, not what it holds, so an explicit 0 or false is
// still written.
void LayoutWidget::write(JsonWriter& out) const {
    auto number = [&out](const char* key, const std::optional<double>& value) {
        if (value) {
            out.key(key);
            out.value(*value);
        }
    };
    auto integer = [&out](const char* key, const std::optional<int>& value) {
        if (value) {
            out.key(key);
            out.value(*value);
        }
    };
    auto boolean = [&out](const char* key, const std::optional<bool>& value) {
        if (value) {
            out.key(key);
            out.value(*value);
        }
    };
    auto picture = [&out](const char* key, const std::optional<art::ArtImage>& value) {
        if (value) {
            out.key(key);
            // Only the picture's name goes into the file. A size taken from the picture is not
            // written as "width" or "height".
            out.value(value->name);
        }
    };

    out.beginObject();
    out.key("type");
    out.value(_type);
    integer("tag", _tag);
    if (_name) {
        out.key("name");
        out.value(*_name);
    }
    number("x", _x);
    number("y", _y);
    number("width", _width);
    number("height", _height);
    number("anchorX", _anchorX);
    number("anchorY", _anchorY);
    number("scaleX", _scaleX);
    number("scaleY", _scaleY);
    number("rotation", _rotation);
    boolean("visible", _visible);
    integer("opacity", _opacity);
    integer("z", _z);
    boolean("touchable", _touchable);
    picture("image", _image);
    picture("pressedImage", _pressedImage);
    picture("disabledImage", _disabledImage);
    if (_color) {
        out.key("color");
        writeColour(out, *_color);
    }
    if (_text) {
        out.key("text");
        out.value(*_text);
    }
    number("fontSize", _fontSize);
    if (_textColor) {
        out.key("textColor");
        // Alpha is replaced by 1.0, so a text colour takes the three-entry form and transparency
        // given to textColor() is not stored.
        writeColour(out, withAlpha(*_textColor, 1.0));
    }
    if (_align) {
        out.key("align");
        out.value(alignName(*_align));
    }
    integer("outline", _outline);
    number("percent", _percent);
    if (_fromRight) {
        out.key("direction");
        out.value("right");
    }
    if (!_children.empty()) {
        out.key("children");
        out.beginArray();
        // Children are written in the order add() received them, each with its own subtree.
        for (const LayoutWidget& child : _children) {
            child.write(out);
        }
        out.endArray();
    }
    out.endObject();
}

// Uses a fresh writer and changes no field, so it can be called on any widget, and again after
// further edits.
std::string LayoutWidget::document() const {
    JsonWriter out;
    out.beginObject();
    out.key("kind");
    out.value("layout");
    out.key("version");
    out.value(1);
    out.key("designSize");
    out.beginArray(true);
    // The design size is the same for every layout, whatever size the root widget has.
    out.value(540);
    out.value(960);
    out.endArray();
    out.key("root");
    write(out);
    out.endObject();
    return out.text();
}

} // namespace bake
