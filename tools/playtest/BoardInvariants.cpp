/*
 * Looks for contradictions in a level's board and returns each one as a line of text; an empty
 * list means none was found. checkBoardStructure() tests what must hold at any moment, even while
 * pieces move, and checkSettledBoard() starts with those tests and adds the ones that hold only at
 * rest. describeBoard() judges nothing and prints the state for reading beside the problems. All
 * three only read the run and first make sure the grids exist. Both grids are flat arrays indexed
 * by row * colNum + col, with row 0 at the bottom.
 */
#include "tools/playtest/BoardInvariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/level/GameRun.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/level/Boss.h"
#include "game/level/Hero.h"

namespace playtest {
namespace {

// Off-centre by more than this (design units) counts as misplaced: moves end exactly on their target,
// so anything visible is a fault, not rounding.
constexpr float kPositionSlack = 0.5f;

std::string cellName(int row, int col) {
    return "(" + std::to_string(row) + "," + std::to_string(col) + ")";
}

// The address identifies one piece across several messages, since type and position can be shared
// or change. The piece must not be null. snprintf() cuts off a text that does not fit the buffer.
std::string pieceName(const SushiSprite* piece) {
    char text[160];
    std::snprintf(text, sizeof text, "piece %p of type %d (row %d, col %d, at %.1f,%.1f)",
                  static_cast<const void*>(piece), static_cast<int>(piece->getSuShiIconTypeId()),
                  piece->getRow(), piece->getCol(), static_cast<double>(piece->getPositionX()),
                  static_cast<double>(piece->getPositionY()));
    return text;
}

// Cells whose block keeps pieces out altogether.
bool holdsNoPiece(BlockType kind) {
    return blockKind(kind).noFirstPiece;
}

// A cell with no block counts as not movable, so it ends a run of cells in the column walk and is
// never dereferenced. The row and column must lie inside the board.
bool isMovable(const GameRun& run, int row, int col) {
    const GridSprite* block = run.board().blockMatrix[row * run.board().colNum + col];
    return block && !Board::isNoMoveBlock(block->getBlockTypeId());
}

} // namespace

std::vector<std::string> checkBoardStructure(const GameRun& run) {
    std::vector<std::string> problems;
    if (!run.board().matrix || !run.board().blockMatrix || run.board().rowNum <= 0 ||
        run.board().colNum <= 0) {
        // Returns at once, because the loops below index both grids.
        problems.push_back("the board has no grids (" + std::to_string(run.board().rowNum) + " x " +
                           std::to_string(run.board().colNum) + ")");
        return problems;
    }
    // Every frame, so no sorting and no allocation while all is well. A piece standing in two cells
    // cannot name both as its own, so the row and column check catches it here too.
    for (int row = 0; row < run.board().rowNum; ++row) {
        for (int col = 0; col < run.board().colNum; ++col) {
            const int index = row * run.board().colNum + col;
            const GridSprite* block = run.board().blockMatrix[index];
            if (!block) {
                // The missing block is noted but the cell's piece is still checked, which is why
                // the block kind test further down asks for a block again.
                problems.push_back("cell " + cellName(row, col) + " has no block");
            } else if (block->getRow() != row || block->getCol() != col) {
                problems.push_back("the block of cell " + cellName(row, col) + " says it is at " +
                                   cellName(block->getRow(), block->getCol()));
            }
            const SushiSprite* piece = run.board().matrix[index];
            if (!piece) {
                // An empty cell is no problem here, since pieces may be on the move; only the
                // settled check looks for gaps.
                continue;
            }
            if (piece->getRow() != row || piece->getCol() != col) {
                problems.push_back("cell " + cellName(row, col) + " holds " + pieceName(piece));
            }
            // Finds a piece that was taken off the layer, or hung under another node, while its
            // cell still points to it.
            if (piece->getParent() != &run) {
                problems.push_back("cell " + cellName(row, col) + " holds " + pieceName(piece) +
                                   ", which is not on the level layer");
            }
            if (block && holdsNoPiece(block->getBlockTypeId())) {
                problems.push_back("cell " + cellName(row, col) + " of block kind " +
                                   std::to_string(block->getBlockTypeId()) + " holds " + pieceName(piece));
            }
        }
    }
    return problems;
}

// Meant for a board where nothing is falling or being removed. On a moving board, pieces between
// cells and columns not yet refilled would be reported although nothing is wrong.
std::vector<std::string> checkSettledBoard(const GameRun& run) {
    std::vector<std::string> problems = checkBoardStructure(run);
    // checkBoardStructure() has already reported missing grids, so this only stops before they are
    // indexed.
    if (!run.board().matrix || !run.board().blockMatrix || run.board().rowNum <= 0 ||
        run.board().colNum <= 0) {
        return problems;
    }
    std::vector<const SushiSprite*> seen;
    for (int i = 0; i < run.board().rowNum * run.board().colNum; ++i) {
        if (run.board().matrix[i]) {
            seen.push_back(run.board().matrix[i]);
        }
    }
    // Sorting by address puts equal pointers side by side, so one pass over neighbours finds
    // repeats. A piece that stands in three cells is reported twice.
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i] == seen[i - 1]) {
            problems.push_back(pieceName(seen[i]) + " stands in two cells");
        }
    }
    for (int row = 0; row < run.board().rowNum; ++row) {
        for (int col = 0; col < run.board().colNum; ++col) {
            const SushiSprite* piece = run.board().matrix[row * run.board().colNum + col];
            if (!piece) {
                continue;
            }
            if (piece->getIsNeedRemove()) {
                problems.push_back(pieceName(piece) + " is still marked for removal at rest");
            }
            // Each axis is compared on its own. With a centre at x 300, a piece at 300.5 passes
            // and one at 301 is reported.
            const engine::Vec2 centre = run.board().positionOfItem(row, col);
            if (std::fabs(piece->getPositionX() - centre.x) > kPositionSlack ||
                std::fabs(piece->getPositionY() - centre.y) > kPositionSlack) {
                char text[64];
                std::snprintf(text, sizeof text, " is not at its cell's centre %.1f,%.1f",
                              static_cast<double>(centre.x), static_cast<double>(centre.y));
                problems.push_back(pieceName(piece) + text);
            }
        }
    }
    for (int col = 0; col < run.board().colNum; ++col) {
        // Walk each run of movable cells from its bottom: once a gap is seen, the run must stay empty.
        int gapRow = -1;
        for (int row = 0; row < run.board().rowNum; ++row) {
            if (!isMovable(run, row, col)) {
                // A fixed or missing block splits the column: a gap below it says nothing about
                // the cells above, so the search starts afresh.
                gapRow = -1;
                continue;
            }
            const bool empty = run.board().matrix[row * run.board().colNum + col] == nullptr;
            // Remembers only the lowest empty cell of a gap; the empty cells above it belong to
            // the same gap.
            if (empty && gapRow < 0) {
                gapRow = row;
            } else if (!empty && gapRow >= 0) {
                problems.push_back("column " + std::to_string(col) + ": the empty cell " +
                                   cellName(gapRow, col) + " lies below the piece at " + cellName(row, col));
                // Cleared so that a gap is reported once, with the first piece above it. If rows 1
                // and 2 are empty and rows 3 and 4 hold pieces, the message names rows 1 and 3,
                // and row 4 adds nothing.
                gapRow = -1;
            }
        }
        // The top run is refilled from above, so it must be full.
        for (int row = run.board().rowNum - 1; row >= 0 && isMovable(run, row, col); --row) {
            if (!run.board().matrix[row * run.board().colNum + col]) {
                problems.push_back("column " + std::to_string(col) + ": the cell " + cellName(row, col) +
                                   " of the top run is empty");
                // One message per column is enough, and it names the highest empty cell. If the
                // top cell itself is not movable, the loop does not run for that column.
                break;
            }
        }
    }
    return problems;
}

// Builds the grid picture and the list of notable pieces in one pass, then joins them with the
// flags between. Needs no settled board, so it can be printed at any moment.
std::string describeBoard(const GameRun& run) {
    if (!run.board().matrix || !run.board().blockMatrix || run.board().rowNum <= 0 ||
        run.board().colNum <= 0) {
        return "(no board)\n";
    }
    std::string text = "pieces / blocks, top row first:\n";
    std::string details;
    // Runs downward because row 0 is the bottom row; the text then stands the same way up as the
    // screen.
    for (int row = run.board().rowNum - 1; row >= 0; --row) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d  ", row);
        std::string pieces = label;
        std::string blocks;
        for (int col = 0; col < run.board().colNum; ++col) {
            const int index = row * run.board().colNum + col;
            const SushiSprite* piece = run.board().matrix[index];
            const GridSprite* block = run.board().blockMatrix[index];
            // Types above 9 carry on through the character table: 10 prints as ':' and 17 as 'A'.
            // A dot is an empty cell.
            pieces += piece ? static_cast<char>('0' + piece->getSuShiIconTypeId()) : '.';
            if (!block) {
                blocks += '?';
            } else if (block->getBlockTypeId() == HOLE) {
                blocks += '-';
            } else {
                // One character for each kind: 10 is 'a' and 12 is 'c'. The remainder keeps the
                // index inside the 13 characters, so 13 would print as '0' again.
                blocks += "0123456789abc"[block->getBlockTypeId() % 13];
            }
            // Resting pieces that agree with their cell are left out to keep the list short. A
            // piece is listed if it has running actions, is marked or ignored, or names another
            // cell; THREE_HIT pieces are listed in any state.
            if (piece && (piece->getNumberOfRunningActions() > 0 || piece->getIsNeedRemove() ||
                          piece->getIgnoreCheck() || piece->getSuShiIconTypeId() == THREE_HIT ||
                          piece->getRow() != row || piece->getCol() != col)) {
                char line[256];
                std::snprintf(
                    line, sizeof line, "  %s in cell %s: actions %zu, marked %d, ignored %d, counter %d\n",
                    pieceName(piece).c_str(), cellName(row, col).c_str(), piece->getNumberOfRunningActions(),
                    piece->getIsNeedRemove() ? 1 : 0, piece->getIgnoreCheck() ? 1 : 0, piece->getRCount());
                details += line;
            }
        }
        text += pieces + "   " + blocks + "\n";
    }
    char flags[256];
    std::snprintf(flags, sizeof flags,
                  "isReady %d canTouch %d isBusy %d needRefill %d slantPasses %d stepLeft %d isJiangLi %d "
                  "goal credits in flight %d\n",
                  run.board().isReady ? 1 : 0, run.board().canTouch ? 1 : 0, run.board().isBusy ? 1 : 0,
                  run.board().needRefill ? 1 : 0, run.board().slantPasses, run.board().stepLeft,
                  run.isJiangLi ? 1 : 0, run.goalCreditsInFlight);
    if (run.board().isBoss) {
        // Appends to the same buffer: writing starts at the end of the first text, and the size
        // passed is what remains. A -1 stands for a boss or hero that does not exist, so it
        // differs from a real count of 0.
        std::snprintf(flags + std::strlen(flags), sizeof flags - std::strlen(flags),
                      "boss hp %d, hero bullets %d, on their way %d\n", run.boss ? run.boss->getHp() : -1,
                      run.hero ? run.hero->getBulletNum() : -1, run.bulletsOnTheirWay);
    }
    return text + flags + details;
}

} // namespace playtest
