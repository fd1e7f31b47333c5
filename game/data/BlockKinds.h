#pragma once

// Block kinds 0..12, also the cell codes of the level file.
enum BlockType {
    HOLE = 0,
    PLAIN = 1,
    SOIL = 2,
    MULTI_FLOOR = 3,
    ICE = 4,
    FRAME = 5,
    STAR = 6,
    FRAME_SOIL = 7,
    FRAME_MULTI = 8,
    ICE_SOIL = 9,
    ICE_MULTI = 10,
    SOIL_MULTI = 11,
    FRAME_SOIL_MULTI = 12,
};

constexpr int BLOCK_KIND_COUNT = 13;

// What a block kind is and does. A new kind is one row here plus the rule that is its own.
struct BlockKind {
    // Its own picture; empty for a hole, and for a plain cell, which shows the checkerboard tile.
    const char* image;
    // Hits it takes before it gives way.
    int hits;
    // What a hit leaves behind; a star stays a star until its last hit.
    BlockType afterHit;
    // The piece on it stays in its cell: nothing falls or slides into or out of the cell.
    bool holdsCell;
    // The cell gets no piece when the board is first filled.
    bool noFirstPiece;
    // A frame over the cell locks its piece: it cannot be swapped.
    bool frame;
    // Soil lies open on top: a piece removed on it clears the soil.
    bool openSoil;
    // Soil lies in the cell, open or under a frame or ice.
    bool soil;
    // Ice covers the cell.
    bool ice;
    // A multiplier floor lies under the cell and stays there; the pieces over it gain multipliers.
    bool multiFloor;
    // A line passing a solid block does not reach through it to the piece beyond.
    bool solid;
};

inline constexpr BlockKind BLOCK_KINDS[BLOCK_KIND_COUNT] = {
    // image, hits, after a hit, holds its cell, no first piece, frame, open soil, soil, ice, multiplier
    // floor, solid
    {"", 1, PLAIN, true, true, false, false, false, false, false, false},                     // HOLE
    {"", 1, PLAIN, false, false, false, false, false, false, false, false},                   // PLAIN
    {"grid/gezi1.png", 1, PLAIN, false, false, false, true, true, false, false, false},       // SOIL
    {"grid/gezi2.png", 1, PLAIN, false, false, false, false, false, false, true, false},      // MULTI_FLOOR
    {"grid/gezi3.png", 1, PLAIN, true, true, false, false, false, true, false, true},         // ICE
    {"grid/gezi4.png", 1, PLAIN, true, false, true, false, false, false, false, false},       // FRAME
    {"grid/star1.png", 3, PLAIN, true, true, false, false, false, false, false, true},        // STAR
    {"grid/gezi6.png", 2, SOIL, true, false, true, false, true, false, false, false},         // FRAME_SOIL
    {"grid/gezi7.png", 2, MULTI_FLOOR, true, false, true, false, false, false, true, false},  // FRAME_MULTI
    {"grid/gezi8.png", 2, SOIL, true, true, false, false, true, true, false, true},           // ICE_SOIL
    {"grid/gezi9.png", 2, MULTI_FLOOR, true, true, false, false, false, true, true, true},    // ICE_MULTI
    {"grid/gezi10.png", 2, MULTI_FLOOR, false, false, false, true, true, false, true, false}, // SOIL_MULTI
    {"grid/gezi11.png", 3, SOIL_MULTI, true, false, true, false, true, false, true,
     false}, // FRAME_SOIL_MULTI
};

// The row of kind; kind must be 0..BLOCK_KIND_COUNT - 1.
constexpr const BlockKind& blockKind(int kind) {
    return BLOCK_KINDS[kind];
}

// Whether code is a block kind, so a cell code of the level file.
constexpr bool isBlockKind(int code) {
    return code >= 0 && code < BLOCK_KIND_COUNT;
}
