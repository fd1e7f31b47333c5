#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake {

// The large pictures: the level's background, the four pieces of the level map, the menu's
// scenery, the title and the help page. False after printing what failed.
bool bakeScenery(const std::string& root);

// The menu's scenery (540 x 960), which the opening animation also starts from.
void drawMenuScenery(Canvas& c);
// The game's title, drawn to fill a canvas of the title's size.
void drawTitle(Canvas& c);

// A fruit tree whose trunk foot is at (x, y), `s` times its 100 px height.
void drawTree(Canvas& c, double x, double y, double s, const Rgba& fruit);
void drawCloud(Canvas& c, double x, double y, double s);

} // namespace bake
