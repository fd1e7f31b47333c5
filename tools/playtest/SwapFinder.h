#pragma once

#include <string>
#include <vector>

class GameRun;

namespace playtest {

// A drag from the piece of one cell into a neighbouring cell.
struct Swap {
    int row = 0;
    int col = 0;
    int toRow = 0;
    int toCol = 0;
};

// Every swap of two neighbouring pieces that the level would let stand because it makes a line:
// both cells hold pieces, neither block locks its piece, neither piece is a bomb (a bomb goes off
// whatever it makes). Each pair appears once, from its lower or left cell, in index order.
//
// The game's own line finders decide: the two pieces are exchanged in `matrix` (with their row and
// column) exactly as the swap does it, the four lines are taken, and the exchange is undone before
// returning, so the board is left as it was. The same lines are also read independently from the
// pieces' types and hit counters; when the two readings disagree, disagreement names the first
// pair (a fault in the finders or in this reading) and the finders' answer is kept.
std::vector<Swap> findLineSwaps(GameRun& run, std::string* disagreement = nullptr);

} // namespace playtest
