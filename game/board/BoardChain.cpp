/*
 * Answers what stands in a cell and which pieces form a line through a given piece. Lines are
 * walked outwards from that piece in both directions until a neighbour fails the test, and each
 * neighbour is compared with the starting piece, not with the one before it. The same walks exist
 * in a form that builds lists and in one that only counts, and the two must agree.
 */
#include "game/board/Board.h"

#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"

namespace {

// q continues the line of p: same type (or a rainbow, which joins any line) and the same hit
// counter, so three-hit pieces only line up with pieces worn down as far.
bool continuesLine(const SushiSprite* p, const SushiSprite* q) {
    if (!q) {
        return false;
    }
    const SuShiIconType type = q->getSuShiIconTypeId();
    // The rainbow rule works one way: from a red piece, red, rainbow, red is a line of 3, but from
    // the rainbow in the middle the reds do not match and the line is 1.
    return (type == p->getSuShiIconTypeId() || type == RAINBOW) && q->getRCount() == p->getRCount();
}

} // namespace

bool Board::isNoMoveBlock(int kind) {
    // The kind is checked first, so that only a valid one is looked up.
    return isBlockKind(kind) && blockKind(kind).holdsCell;
}

bool Board::isNoFrame(GridSprite* block) {
    if (!block) {
        return false;
    }
    return blockKind(block->getBlockTypeId()).frame;
}

SushiSprite* Board::sushiAt(int row, int col) const {
    // The column needs its own check: with 9 columns, row 2, column 9 would give index 27, which
    // is row 3, column 0.
    if (!matrix || row < 0 || row >= rowNum || col < 0 || col >= colNum) {
        return nullptr;
    }
    return matrix[row * colNum + col];
}

GridSprite* Board::blockAt(int row, int col) const {
    if (!blockMatrix || row < 0 || row >= rowNum || col < 0 || col >= colNum) {
        return nullptr;
    }
    return blockMatrix[row * colNum + col];
}

void Board::getColChain(SushiSprite* piece, std::list<SushiSprite*>& line) {
    if (!piece) {
        return;
    }
    line.push_back(piece);
    const int row = piece->getRow();
    // Pieces already marked for removal still count in this direction, unlike in getRowChain. For
    // a match over columns 1 to 4 seen from column 3, the order is 3, 2, 1, 4.
    for (int col = piece->getCol() - 1; col >= 0; --col) {
        SushiSprite* q = sushiAt(row, col);
        if (!continuesLine(piece, q)) {
            break;
        }
        line.push_back(q);
    }
    for (int col = piece->getCol() + 1; col < colNum; ++col) {
        SushiSprite* q = sushiAt(row, col);
        if (!continuesLine(piece, q)) {
            break;
        }
        line.push_back(q);
    }
}

void Board::getRowChain(SushiSprite* piece, std::list<SushiSprite*>& line) {
    if (!piece) {
        return;
    }
    line.push_back(piece);
    const int col = piece->getCol();
    // Pieces already taken by this pass, or worn three-hit pieces, end the vertical walk.
    auto takes = [piece](const SushiSprite* q) {
        return continuesLine(piece, q) && !q->getIsNeedRemove() && !q->getIgnoreCheck();
    };
    for (int row = piece->getRow() - 1; row >= 0; --row) {
        SushiSprite* q = sushiAt(row, col);
        if (!takes(q)) {
            break;
        }
        line.push_back(q);
    }
    for (int row = piece->getRow() + 1; row < rowNum; ++row) {
        SushiSprite* q = sushiAt(row, col);
        if (!takes(q)) {
            break;
        }
        line.push_back(q);
    }
}

int Board::longestLineThrough(const SushiSprite* piece) const {
    if (!piece) {
        return 0;
    }
    const int row = piece->getRow();
    const int col = piece->getCol();
    int across = 1;
    for (int c = col - 1; c >= 0 && continuesLine(piece, sushiAt(row, c)); --c) {
        ++across;
    }
    for (int c = col + 1; c < colNum && continuesLine(piece, sushiAt(row, c)); ++c) {
        ++across;
    }
    // The vertical walk stops where getRowChain stops.
    auto takes = [piece](const SushiSprite* q) {
        // Keep this test the same as the one in getRowChain, or the count will no longer match the
        // list built from it.
        return continuesLine(piece, q) && !q->getIsNeedRemove() && !q->getIgnoreCheck();
    };
    int upDown = 1;
    for (int r = row - 1; r >= 0 && takes(sushiAt(r, col)); --r) {
        ++upDown;
    }
    for (int r = row + 1; r < rowNum && takes(sushiAt(r, col)); ++r) {
        ++upDown;
    }
    // The lines are not added up: 3 across and 4 down give 4, and a lone piece gives 1.
    return across > upDown ? across : upDown;
}
