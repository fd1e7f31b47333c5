#pragma once

#include "tools/bake/LayoutWidget.h"

#include <string>

// The shape language of every screen, so that the pages share one look: cream dialogs with a dark
// brown outline and a red title ribbon, leaf-green buttons for going on, red ones for leaving, honey
// ones for buying, white numbers outlined in dark brown over pictures and dark brown text on cream.
namespace bake::kit {

constexpr double kScreenWidth = 540;
constexpr double kScreenHeight = 960;

enum class Face { Green, Red, Honey };

// A transparent root the size of the screen.
LayoutWidget screen();

// Dark brown text for cream panels.
LayoutWidget caption(const std::string& text, double x, double y, double fontSize = 22);
// A number that the game rewrites on a cream panel: dark brown like the captions, only bolder.
LayoutWidget value(int tag, const std::string& initial, double x, double y, double fontSize);
// A number that the game rewrites over a picture: white, outlined in dark brown.
LayoutWidget counter(int tag, const std::string& initial, double x, double y, double fontSize);

// A 240 x 84 button with its title.
LayoutWidget bigButton(int tag, const std::string& title, Face face, double x, double y);
// A 160 x 64 button with its title.
LayoutWidget smallButton(int tag, const std::string& title, Face face, double x, double y);
// A small honey button that shows an amount next to the currency icon it costs.
LayoutWidget priceButton(int tag, const std::string& amount, const art::ArtImage& currency, double x,
                         double y);
// A 240 x 84 honey button with the amount and its currency icon.
LayoutWidget bigPriceButton(int tag, const std::string& amount, const art::ArtImage& currency, double x,
                            double y);
// The round close button.
LayoutWidget closeButton(int tag, double x, double y);

// A dialog panel centred at (x, y).
LayoutWidget dialog(const art::ArtImage& panel, double x, double y);
// The red title ribbon centred at (x, y), its title in white.
LayoutWidget ribbon(const std::string& title, double x, double y);
// A darker cream row inside a dialog, centred at (x, y).
LayoutWidget insetRow(double x, double y, double heightScale = 1.0);

// An icon scaled to the given width, centred at (x, y).
LayoutWidget icon(const art::ArtImage& picture, double x, double y, double width);

} // namespace bake::kit
