#pragma once

// Piece types 0..7: five colours, then the three special pieces.
enum SuShiIconType {
    COLOR_1 = 0,
    COLOR_2 = 1,
    COLOR_3 = 2,
    COLOR_4 = 3,
    COLOR_5 = 4,
    RAINBOW = 5,
    BOMB = 6,
    THREE_HIT = 7,
};

constexpr int PIECE_TYPE_COUNT = 8;
// The colours a level's pieces are dealt from: COLOR_1 .. COLOR_5.
constexpr int COLOUR_COUNT = 5;
// Hits a new piece of each type takes before it goes: only the three-hit piece takes more than one.
inline constexpr int PIECE_HITS[PIECE_TYPE_COUNT] = {1, 1, 1, 1, 1, 1, 1, 3};
