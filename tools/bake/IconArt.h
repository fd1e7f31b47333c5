#pragma once

#include "tools/bake/Canvas.h"

namespace bake {

// The small pictures that buttons, counters, shops and the help page share.
enum class Icon {
    Heart,
    BrokenHeart,
    Apple,
    Diamond,
    Moves,
    Clock,
    Lock,
    Check,
    Trophy,
    StarOn,
    StarOff,
    Spoon,
    EatBean,
    MagicStick,
    Boost,
    RainbowBlock,
    Bomb,
    Note,
    NoteOff,
    Speaker,
    SpeakerOff,
    Pause,
    Back,
    Plus,
    Cross,
};

// Draws the icon in the square of side `size` whose top-left is (x, y).
void drawIcon(Canvas& c, Icon icon, double x, double y, double size);

// The golden star of the score and of the map, centred at (cx, cy), outer radius r; `lit` false
// draws its empty socket.
void drawGoldStar(Canvas& c, double cx, double cy, double r, bool lit = true);

} // namespace bake
