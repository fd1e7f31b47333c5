#pragma once

#include <string>
#include <vector>

class GameRun;

namespace playtest {

// What must hold on the board of a level layer at every frame: every cell has its block, with the
// block's row and column; every piece in `matrix` knows its own cell (so none stands in two), is a
// child of the level layer, and stands on a cell that can hold a piece (not a hole, ice or star).
// Returns one line per broken rule; empty when the board is sound. Reads only; cheap enough for
// every frame.
std::vector<std::string> checkBoardStructure(const GameRun& run);

// What must hold once the board has settled (no piece moving, nothing left to refill): the checks of
// checkBoardStructure; no piece in two cells (named as such); no piece still marked for removal; every piece
// at its cell's centre; within each run of movable cells of a column no empty cell lies below a piece; and
// the top run of every column whose top cell is movable is full.
std::vector<std::string> checkSettledBoard(const GameRun& run);

// The board as text, top row first: one character per cell for the pieces ('0'..'7' the piece type,
// '.' an empty cell) and, beside it, one for the blocks (the kind in hex, '-' for a hole), so that a
// failing state can be reported exactly.
std::string describeBoard(const GameRun& run);

} // namespace playtest
