#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake {

// The board's floor and obstacles: the two checkerboard tiles, the outline strip and its corner,
// the picture of every block kind (BLOCK_KINDS names it), drawn from the kind's properties, the star
// as the goal panel shows it ("grid/gezi5.png") and the three wear stages of the star block. Writes
// them under root; false after printing what failed.
bool bakeBlocks(const std::string& root);

// Draws the picture of block kind (a BlockType) into a 58 x 58 canvas; nothing for a hole or a plain cell.
void drawBlockKind(Canvas& c, int kind);

// Thickness of the outline strip "icondi/gezi_3.png" and side of its corner "icondi/jiao.png". The
// board places both outside its cells (inside a hole), so a 9-column board leaves room for it.
constexpr int kOutlineThickness = 8;

} // namespace bake
