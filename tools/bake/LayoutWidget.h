#pragma once

#include "tools/bake/ArtNames.h"
#include "tools/bake/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace bake {

class JsonWriter;

// One widget of a UI layout file, built by chaining: the pages read as a tree of what the player
// sees, and the writer turns it into the layout format. Every field left unset is left out of the
// file, so the loader's defaults apply.
class LayoutWidget {
public:
    enum class Align { Left, Center, Right };

    // A plain container, transparent unless given a fill.
    static LayoutWidget panel(double width, double height);
    static LayoutWidget image(const art::ArtImage& picture);
    // A button with its normal and pressed faces; the dim face is the normal one greyed unless set.
    static LayoutWidget button(const art::ArtImage& face, const art::ArtImage& pressed);
    // A button whose pressed face is its normal one darkened.
    static LayoutWidget button(const art::ArtImage& face);
    static LayoutWidget text(const std::string& text, double fontSize);
    // A progress bar showing the fill picture cut at its percentage.
    static LayoutWidget loadingBar(const art::ArtImage& fill);

    LayoutWidget& tag(int tag);
    LayoutWidget& name(const std::string& name);
    LayoutWidget& at(double x, double y);
    LayoutWidget& size(double width, double height);
    LayoutWidget& anchor(double x, double y);
    LayoutWidget& scale(double factor) { return scale(factor, factor); }
    LayoutWidget& scale(double x, double y);
    LayoutWidget& rotation(double degrees);
    LayoutWidget& hidden();
    LayoutWidget& opacity(int opacity);
    LayoutWidget& z(int z);
    LayoutWidget& touchable(bool touchable);
    // A panel's background fill, or the tint of any other widget.
    LayoutWidget& color(const Rgba& colour);
    LayoutWidget& disabledImage(const art::ArtImage& picture);
    // A button's title.
    LayoutWidget& title(const std::string& text, double fontSize);
    LayoutWidget& textColor(const Rgba& colour);
    LayoutWidget& align(Align align);
    LayoutWidget& outline(int pixels);
    LayoutWidget& percent(double percent);
    LayoutWidget& fillFromRight();
    LayoutWidget& add(const LayoutWidget& child);

    int tagValue() const { return _tag.value_or(-1); }
    // The content size the loader will give it: the explicit size, else the picture's.
    double width() const;
    double height() const;
    const std::vector<LayoutWidget>& children() const { return _children; }

    // The whole layout file with this widget as its root.
    std::string document() const;

private:
    explicit LayoutWidget(std::string type) : _type(std::move(type)) {}
    void write(JsonWriter& out) const;

    std::string _type;
    std::optional<int> _tag;
    std::optional<std::string> _name;
    std::optional<double> _x, _y, _width, _height, _anchorX, _anchorY, _scaleX, _scaleY, _rotation;
    std::optional<bool> _visible, _touchable;
    std::optional<int> _opacity, _z, _outline;
    std::optional<art::ArtImage> _image, _pressedImage, _disabledImage;
    std::optional<Rgba> _color, _textColor;
    std::optional<std::string> _text;
    std::optional<double> _fontSize, _percent;
    std::optional<Align> _align;
    bool _fromRight = false;
    std::vector<LayoutWidget> _children;
};

} // namespace bake
