#pragma once

#include <string>

#include "tools/bake/Canvas.h"

namespace bake {

// The side lengths, in pixels, of the game's icon in the desktop's hicolor theme.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// The icon the window carries (one of kAppIconSizes).
constexpr int kWindowIconSize = 64;

// The game's icon at `size` pixels: an apple, a leaf and a plum on a rounded orchard-green tile.
void drawAppIcon(Canvas& c, int size);
// Where the icon of `size` pixels lives under the asset folder: "appicon/<size>x<size>.png".
std::string appIconName(int size);
// Writes the icon in every hicolor size under root.
bool bakeAppIcons(const std::string& root);

} // namespace bake
