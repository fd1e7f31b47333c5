/*
 * Finds the swaps that make a line by trying them: each neighbouring pair is exchanged on the live
 * board, judged, and exchanged back. Two judgements are made on the same exchanged state, one by
 * the board's chain finders and one by a separate walk over types and counters. Only the first
 * decides the result; the second serves to report a difference. The board is changed during the
 * search, so nothing else may read it until the search returns.
 */
#include "tools/playtest/SwapFinder.h"

#include <list>

#include "game/level/GameRun.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"

namespace playtest {
namespace {

// Exchanges the pieces of two cells in the grid and their row and column, as the swap does.
void exchange(GameRun& run, int a, int b) {
    // Neither cell may be empty, which swappable has checked. The row and column move along with
    // the pointers because runLength starts from the piece's own position. A second call with the
    // same cells undoes the first.
    SushiSprite* first = run.board().matrix[a];
    SushiSprite* second = run.board().matrix[b];
    const int firstRow = first->getRow();
    const int firstCol = first->getCol();
    first->setRow(second->getRow());
    first->setCol(second->getCol());
    second->setRow(firstRow);
    second->setCol(firstCol);
    run.board().matrix[a] = second;
    run.board().matrix[b] = first;
}

// Three in either direction make a line, the same threshold that readingSeesLine uses.
bool finderSeesLine(GameRun& run, SushiSprite* piece) {
    std::list<SushiSprite*> across;
    std::list<SushiSprite*> upDown;
    run.board().getColChain(piece, across);
    run.board().getRowChain(piece, upDown);
    return across.size() > 2 || upDown.size() > 2;
}

// The rule of a line read from the pieces themselves: a neighbour continues the line of p when its
// type is p's type or a rainbow and its hit counter is p's; the vertical walk also stops at a piece
// already marked or ignored in this pass.
bool continues(const SushiSprite* p, const SushiSprite* q, bool vertical) {
    if (!q) {
        return false;
    }
    if (vertical && (q->getIsNeedRemove() || q->getIgnoreCheck())) {
        return false;
    }
    // p is the piece the walk began at, not the previous one. A rainbow therefore extends another
    // type's run, but a run begun at a rainbow goes on only over rainbows.
    const SuShiIconType type = q->getSuShiIconTypeId();
    return (type == p->getSuShiIconTypeId() || type == RAINBOW) && q->getRCount() == p->getRCount();
}

// Counts the pieces beyond p in one direction, without p itself. The bounds are tested before the
// matrix is read, and an empty cell ends the run.
int runLength(const GameRun& run, const SushiSprite* p, int dRow, int dCol) {
    int length = 0;
    int row = p->getRow() + dRow;
    int col = p->getCol() + dCol;
    while (row >= 0 && row < run.board().rowNum && col >= 0 && col < run.board().colNum &&
           continues(p, run.board().matrix[row * run.board().colNum + col], dRow != 0)) {
        ++length;
        row += dRow;
        col += dCol;
    }
    return length;
}

// The 1 is the piece itself: two matches on its left and none on its right make 3, a line.
bool readingSeesLine(const GameRun& run, const SushiSprite* piece) {
    const int across = 1 + runLength(run, piece, 0, -1) + runLength(run, piece, 0, 1);
    const int upDown = 1 + runLength(run, piece, -1, 0) + runLength(run, piece, 1, 0);
    return across > 2 || upDown > 2;
}

// The null tests come first, as the later tests and exchange dereference what they find.
bool swappable(GameRun& run, int index) {
    const SushiSprite* piece = run.board().matrix[index];
    GridSprite* block = run.board().blockMatrix[index];
    return piece && block && !Board::isNoFrame(block) && piece->getSuShiIconTypeId() != BOMB;
}

} // namespace

std::vector<Swap> findLineSwaps(GameRun& run, std::string* disagreement) {
    std::vector<Swap> swaps;
    if (!run.board().matrix || !run.board().blockMatrix) {
        return swaps;
    }
    for (int row = 0; row < run.board().rowNum; ++row) {
        for (int col = 0; col < run.board().colNum; ++col) {
            const int a = row * run.board().colNum + col;
            if (!swappable(run, a)) {
                continue;
            }
            // Looking only to row + 1 and col + 1 meets each pair once: a 3 by 3 board has 12
            // pairs, not 24 directed ones.
            const int neighbours[2][2] = {{row + 1, col}, {row, col + 1}};
            for (const auto& to : neighbours) {
                if (to[0] >= run.board().rowNum || to[1] >= run.board().colNum) {
                    continue;
                }
                const int b = to[0] * run.board().colNum + to[1];
                if (!swappable(run, b)) {
                    continue;
                }
                // From here matrix[a] holds the piece that came from b. Both cells are examined,
                // since either moved piece may complete a line.
                exchange(run, a, b);
                const bool byFinders =
                    finderSeesLine(run, run.board().matrix[a]) || finderSeesLine(run, run.board().matrix[b]);
                const bool byReading = readingSeesLine(run, run.board().matrix[a]) ||
                                       readingSeesLine(run, run.board().matrix[b]);
                // Restored before the results are used, so the next pair is tried on the original
                // board.
                exchange(run, a, b);
                // Only an empty string is filled, so the first difference is the one kept.
                if (byFinders != byReading && disagreement && disagreement->empty()) {
                    *disagreement = "swapping (" + std::to_string(row) + "," + std::to_string(col) +
                                    ") with (" + std::to_string(to[0]) + "," + std::to_string(to[1]) +
                                    "): the line finders " + (byFinders ? "see" : "see no") +
                                    " line, the pieces' types and counters " +
                                    (byReading ? "make one" : "make none");
                }
                if (byFinders) {
                    swaps.push_back(Swap{row, col, to[0], to[1]});
                }
            }
        }
    }
    return swaps;
}

} // namespace playtest
