#pragma once

#include "tools/bake/Canvas.h"

namespace bake {

// How a piece is lit in one frame of its animation.
enum class PieceLook {
    Plain,
    Glint,  // a sparkle on the rim, for the idle shimmer
    Bright, // lit up and winking, for the hint movement
};

// Piece types as the board numbers them: five colours, then the rainbow, the bomb and the
// three-hit crate. Each colour has its own shape as well (apple circle, leaf diamond, pear drop,
// plum hexagon, sky star) so that the types are told apart without colour.
constexpr int kPieceTypes = 8;
constexpr int kThreeHitType = 7;

// Draws piece `type` in the square of side `size` whose top-left is (x, y). For the three-hit crate
// `hitsLeft` (0..3) chooses its wear; `spark` (0 or 1) alternates the bomb's fuse flame.
void drawPiece(Canvas& c, int type, double x, double y, double size, PieceLook look = PieceLook::Plain,
               int hitsLeft = 3, int spark = 0);

} // namespace bake
