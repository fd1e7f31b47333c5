#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake {

// The board's floor and obstacles: the two checkerboard tiles, the outline strip and its corner,
// the block kinds "grid/gezi1..11.png" and the three wear stages of the star block. Writes them
// under root; false after printing what failed.
bool bakeBlocks(const std::string& root);

// Draws the picture of "grid/gezi<n>.png" (n in 1..11) into a 58 x 58 canvas.
void drawBlockImage(Canvas& c, int n);

// Thickness of the outline strip "icondi/gezi_3.png" and side of its corner "icondi/jiao.png". The
// board places both outside its cells (inside a hole), so a 9-column board leaves room for it.
constexpr int kOutlineThickness = 8;

} // namespace bake
