#include "game/board/Board.h"

#include <algorithm>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"

void Board::showOnlyInsideBoard() {
    if (rowNum <= 0 || colNum <= 0) {
        return;
    }
    // A new piece queues above the board and falls in: it shows once it is wholly inside, so that
    // it never covers the panel or the scenery above the board on its way.
    const float top = positionOfItem(rowNum - 1, 0).y + 1.0f;
    for (int i = 0; i < rowNum * colNum; ++i) {
        if (SushiSprite* piece = matrix[i]) {
            const bool inside = piece->getPositionY() <= top;
            if (piece->isVisible() != inside) {
                piece->setVisible(inside);
            }
        }
    }
}

void Board::update(float dt) {
    isBusy = false;
    for (int i = 0; i < rowNum * colNum; ++i) {
        if (matrix[i] && matrix[i]->getNumberOfRunningActions() > 0) {
            isBusy = true;
            break;
        }
    }
    canTouch = !isBusy;
    showOnlyInsideBoard();
    listener.frameStarted();
    if (!isBusy) {
        if (needRefill && !listener.refillHeld()) {
            initSushiSeq();
            slantPasses = 0;
            fillVacancies();
            chechSlant();
            needRefill = false;
        } else {
            checkAndRemoveChain();
        }
    }
    listener.frameEnded(dt);
}

namespace {

// A cell that pieces may fall into and out of; a cell with no block counts as a wall.
bool movable(const Board& run, int row, int col) {
    const GridSprite* block = run.blockAt(row, col);
    return block && !Board::isNoMoveBlock(block->getBlockTypeId());
}

// The block of a cell that stops falls and may serve as a slide wall; null otherwise.
GridSprite* wallAt(const Board& run, int row, int col) {
    GridSprite* block = run.blockAt(row, col);
    return block && Board::isNoMoveBlock(block->getBlockTypeId()) ? block : nullptr;
}

// A fall takes its drop in height at one window height per second, even when the piece starts off
// its column (a piece whose slide is cut short by the refill goes straight to its new cell).
float fallTime(const engine::Vec2& from, const engine::Vec2& to, float windowHeight) {
    return std::max(0.0f, from.y - to.y) / windowHeight;
}

// The diagonal leg of a slide runs its straight-line length at the same pace.
float slantTime(const engine::Vec2& from, const engine::Vec2& to, float windowHeight) {
    return from.distance(to) / windowHeight;
}

} // namespace

void Board::fillVacancies() {
    std::vector<int> topGaps(static_cast<std::size_t>(colNum), 0);
    for (int col = 0; col < colNum; ++col) {
        int k = 0;
        for (int row = 0; row < rowNum; ++row) {
            if (!movable(*this, row, col)) {
                // The gaps below a wall cannot be filled from above; the slides may fill them.
                slantPasses += k;
                k = 0;
                continue;
            }
            SushiSprite* piece = matrix[row * colNum + col];
            if (!piece) {
                ++k;
                continue;
            }
            if (k == 0) {
                continue;
            }
            const int target = row - k;
            matrix[target * colNum + col] = piece;
            matrix[row * colNum + col] = nullptr;
            piece->stopAllActions();
            const engine::Vec2 end = positionOfItem(target, col);
            piece->runAction(engine::Sequence::create(
                {engine::MoveTo::create(fallTime(piece->getPosition(), end, _windowHeight), end),
                 engine::CallFunc::create([piece] { piece->setState(1); })}));
            piece->setRow(target);
        }
        topGaps[static_cast<std::size_t>(col)] = k;
    }
    for (int col = 0; col < colNum; ++col) {
        for (int row = rowNum - topGaps[static_cast<std::size_t>(col)]; row < rowNum; ++row) {
            createAndDropSushi(row, col);
        }
    }
}

void Board::chechSlant() {
    // slantPasses is read again before every pass: a slide refills, and the refill may owe more passes.
    for (int done = 0; done < slantPasses; ++done) {
        for (int row = 0; row < rowNum; ++row) {
            for (int col = 0; col < colNum; ++col) {
                slantMoveSushi(row, col);
            }
        }
    }
}

void Board::slantMoveSushi(int row, int col) {
    SushiSprite* piece = sushiAt(row, col);
    if (!piece || !movable(*this, row, col)) {
        return;
    }
    // The first side whose wall may still be claimed decides; the other side is not tried.
    GridSprite* leftWall = col >= 1 ? wallAt(*this, row, col - 1) : nullptr;
    GridSprite* rightWall = col < colNum - 1 ? wallAt(*this, row, col + 1) : nullptr;
    int side = 0;
    GridSprite* wall = nullptr;
    if (leftWall && leftWall->getPathId() != 2) {
        side = -1;
        wall = leftWall;
    } else if (rightWall && rightWall->getPathId() != 1) {
        side = 1;
        wall = rightWall;
    } else {
        return;
    }
    const int next = col + side;
    // The wall now serves slides from this side only, even if this attempt moves nothing.
    wall->setPathId(side < 0 ? 1 : 2);
    if (row >= 1 && !movable(*this, row - 1, next)) {
        return;
    }
    int gaps = 0;
    for (int r = row - 1; r >= 0; --r) {
        const bool emptyCell = movable(*this, r, next) && !sushiAt(r, next);
        if (emptyCell) {
            ++gaps;
        } else if (gaps >= 1) {
            break;
        }
    }
    if (gaps == 0) {
        return;
    }
    const int landing = row - gaps;
    // The landing cell must be an empty cell that pieces may enter: the walk passes over pieces
    // and walls, so the count can point at a wall (an ice block) as well as at a piece.
    if (sushiAt(landing, next) || !movable(*this, landing, next)) {
        return;
    }

    matrix[landing * colNum + next] = piece;
    matrix[row * colNum + col] = nullptr;
    piece->stopAllActions();
    const engine::Vec2 own = positionOfItem(row, col);
    const engine::Vec2 corner = positionOfItem(row - 1, next);
    const engine::Vec2 end = positionOfItem(landing, next);
    piece->runAction(engine::Sequence::create(
        {engine::MoveTo::create(fallTime(piece->getPosition(), own, _windowHeight), own),
         engine::MoveTo::create(slantTime(own, corner, _windowHeight), corner),
         engine::MoveTo::create(fallTime(corner, end, _windowHeight), end),
         engine::CallFunc::create([piece] { piece->setState(1); })}));
    piece->setRow(landing);
    piece->setCol(next);
    fillVacancies();
}
