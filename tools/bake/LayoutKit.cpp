/*
 * Builds the shared widgets that the pages are assembled from, each a LayoutWidget with its art,
 * position and text style already set. Nothing is kept between calls: a function returns a new
 * widget, which the page can still adjust before adding it to its tree. The price buttons are
 * built on the plain buttons, with an empty title and the icon and amount added as children.
 */
#include "tools/bake/LayoutKit.h"

namespace bake::kit {

using art::ArtImage;

namespace {

// Chooses the normal and pressed art for a button and hands both back through the reference
// parameters. Red exists only in the big size, so a small Red button gets the honey art.
void faces(Face face, bool big, ArtImage& normal, ArtImage& pressed) {
    if (!big) {
        // The small faces come in green and honey; a small leaving button stays honey.
        normal = face == Face::Green ? art::kButtonSmallGreen : art::kButtonSmallHoney;
        pressed = face == Face::Green ? art::kButtonSmallGreenDown : art::kButtonSmallHoneyDown;
        return;
    }
    // There is no default case: a value outside the three faces would leave both images as the
    // caller set them.
    switch (face) {
    case Face::Green:
        normal = art::kButtonGreen;
        pressed = art::kButtonGreenDown;
        return;
    case Face::Red:
        normal = art::kButtonRed;
        pressed = art::kButtonRedDown;
        return;
    case Face::Honey:
        normal = art::kButtonHoney;
        pressed = art::kButtonHoneyDown;
        return;
    }
}

} // namespace

LayoutWidget screen() {
    return LayoutWidget::panel(kScreenWidth, kScreenHeight).name("screen");
}

LayoutWidget caption(const std::string& text, double x, double y, double fontSize) {
    return LayoutWidget::text(text, fontSize).at(x, y).textColor(pal::outline);
}

LayoutWidget value(int tag, const std::string& initial, double x, double y, double fontSize) {
    return LayoutWidget::text(initial, fontSize).tag(tag).at(x, y).textColor(pal::outline);
}

LayoutWidget counter(int tag, const std::string& initial, double x, double y, double fontSize) {
    // Larger digits need a thicker outline: size 44 gets 3, size 28 gets 2.
    int outline = fontSize >= 30 ? 3 : 2;
    return LayoutWidget::text(initial, fontSize).tag(tag).at(x, y).textColor(pal::white).outline(outline);
}

LayoutWidget bigButton(int tag, const std::string& title, Face face, double x, double y) {
    ArtImage normal{}, pressed{};
    faces(face, true, normal, pressed);
    return LayoutWidget::button(normal, pressed)
        .tag(tag)
        .at(x, y)
        .disabledImage(art::kButtonGrey)
        .title(title, 34)
        .textColor(pal::white)
        .outline(3);
}

LayoutWidget smallButton(int tag, const std::string& title, Face face, double x, double y) {
    ArtImage normal{}, pressed{};
    faces(face, false, normal, pressed);
    return LayoutWidget::button(normal, pressed)
        .tag(tag)
        .at(x, y)
        .disabledImage(art::kButtonSmallGrey)
        .title(title, 26)
        .textColor(pal::white)
        .outline(2);
}

LayoutWidget priceButton(int tag, const std::string& amount, const ArtImage& currency, double x, double y) {
    // The title stays empty because the amount is a child text, placed off centre to leave room
    // for the icon.
    LayoutWidget button = smallButton(tag, "", Face::Honey, x, y);
    const double w = art::kButtonSmallHoney.width;
    const double h = art::kButtonSmallHoney.height;
    // Icon and amount share the face: the icon on the left third, the amount centred in the rest.
    button.add(icon(currency, 36, h / 2 + 2, 40));
    // Child positions are relative to the button. With a 160 x 64 face the icon spans x 16 to 56,
    // and the amount, centred at 109 and 96 wide, spans 61 to 157.
    button.add(LayoutWidget::text(amount, 28)
                   .at((w + 58) / 2, h / 2 + 2)
                   .size(w - 64, 36)
                   .textColor(pal::white)
                   .outline(2));
    return button;
}

LayoutWidget bigPriceButton(int tag, const std::string& amount, const ArtImage& currency, double x,
                            double y) {
    LayoutWidget button = bigButton(tag, "", Face::Honey, x, y);
    const double w = art::kButtonHoney.width;
    const double h = art::kButtonHoney.height;
    // The same arrangement for the big face: at 240 x 84 the icon spans x 36 to 88 and the amount
    // 96 to 236.
    button.add(icon(currency, 62, h / 2 + 3, 52));
    button.add(LayoutWidget::text(amount, 36)
                   .at((w + 92) / 2, h / 2 + 3)
                   .size(w - 100, 44)
                   .textColor(pal::white)
                   .outline(3));
    return button;
}

LayoutWidget closeButton(int tag, double x, double y) {
    return LayoutWidget::button(art::kButtonClose, art::kButtonCloseDown).tag(tag).at(x, y).name("close");
}

LayoutWidget dialog(const ArtImage& panel, double x, double y) {
    return LayoutWidget::image(panel).at(x, y).name("panel");
}

LayoutWidget ribbon(const std::string& title, double x, double y) {
    LayoutWidget ribbon = LayoutWidget::image(art::kRibbon).at(x, y).name("ribbon");
    ribbon.add(LayoutWidget::text(title, 32)
                   .at(art::kRibbon.width / 2.0, art::kRibbon.height / 2.0 + 6)
                   .textColor(pal::white)
                   .outline(3));
    return ribbon;
}

LayoutWidget insetRow(double x, double y, double heightScale) {
    // Only the height is scaled, so rows of different heights keep the same width.
    return LayoutWidget::image(art::kInsetRow).at(x, y).scale(1.0, heightScale).name("row");
}

LayoutWidget icon(const ArtImage& picture, double x, double y, double width) {
    // The scale follows from the picture's own width, which must not be zero: a picture 80 wide
    // asked for at 40 gets 0.5.
    return LayoutWidget::image(picture).at(x, y).scale(width / picture.width);
}

} // namespace bake::kit
