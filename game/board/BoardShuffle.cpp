/*
 * Looks for swaps that would make a line and rearranges the unlocked pieces until one exists.
 * Trial layouts are written straight into matrix and into the row and col of the pieces, so the
 * chain walks that judge a real swap can judge them too, while the sprites stay put. shuffleBoard
 * tries permutations first, then new colours, and glides the sprites to their cells once the
 * layout is settled.
 */
#include "game/board/Board.h"

#include <cstdlib>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"

// A settled board on which no swap can make a line would leave the player stuck with moves left:
// its unlocked pieces are shuffled among their cells instead.

namespace {

constexpr int SHUFFLE_TRIES = 200;
constexpr int RECOLOUR_TRIES = 200;
constexpr float SHUFFLE_TIME = 0.4f;
constexpr int NOTICE_Z = 30;
constexpr const char* NOTICE = "No more moves! Shuffling";

bool hasLineThrough(Board& run, SushiSprite* piece) {
    std::list<SushiSprite*> horizontal;
    run.getColChain(piece, horizontal);
    // The chain includes the piece itself, so a line needs it and at least two others.
    if (horizontal.size() > 2) {
        return true;
    }
    // A separate list keeps the directions apart: two across and two down must not count as four.
    std::list<SushiSprite*> vertical;
    run.getRowChain(piece, vertical);
    return vertical.size() > 2;
}

// Puts piece into cell (row, col) of the grid, as far as the grid and the piece know.
void place(Board& run, SushiSprite* piece, int row, int col) {
    // The cell the piece came from is not cleared, so callers must fill it with another piece, or
    // one piece would stand in two cells.
    run.matrix[row * run.colNum + col] = piece;
    piece->setRow(row);
    piece->setCol(col);
}

} // namespace

bool Board::hasReadyLine() {
    for (int i = 0; i < rowNum * colNum; ++i) {
        if (matrix[i] && hasLineThrough(*this, matrix[i])) {
            return true;
        }
    }
    return false;
}

bool Board::hasPossibleSwap() {
    bool any = false;
    forEachPossibleSwap([&any](SushiSprite*, SushiSprite*) {
        any = true;
        return true;
    });
    return any;
}

// Visits pairs of adjacent unlocked pieces whose exchange swapSushi would let stand; a visitor
// that returns true ends the search.
void Board::forEachPossibleSwap(const std::function<bool(SushiSprite*, SushiSprite*)>& visit) {
    auto unlocked = [this](int row, int col) {
        SushiSprite* piece = sushiAt(row, col);
        return piece && !isNoFrame(blockAt(row, col)) ? piece : nullptr;
    };
    for (int row = 0; row < rowNum; ++row) {
        for (int col = 0; col < colNum; ++col) {
            SushiSprite* a = unlocked(row, col);
            if (!a) {
                continue;
            }
            // Each pair once: the neighbour to the right and the one above.
            const std::pair<int, int> neighbours[2] = {{row, col + 1}, {row + 1, col}};
            for (const auto& [r, c] : neighbours) {
                SushiSprite* b = unlocked(r, c);
                if (!b) {
                    continue;
                }
                // A bomb swap stands without a line, so it needs no trial.
                bool stands = a->getSuShiIconTypeId() == BOMB || b->getSuShiIconTypeId() == BOMB;
                if (!stands) {
                    place(*this, a, r, c);
                    place(*this, b, row, col);
                    stands = hasLineThrough(*this, a) || hasLineThrough(*this, b);
                    // The trial is undone before visit runs, so the visitor sees the board as it
                    // was.
                    place(*this, a, row, col);
                    place(*this, b, r, c);
                }
                if (stands && visit(a, b)) {
                    return;
                }
            }
        }
    }
}

bool Board::shuffleBoard() {
    std::vector<int> cells;
    std::vector<SushiSprite*> pieces;
    for (int i = 0; i < rowNum * colNum; ++i) {
        if (matrix[i] && !isNoFrame(blockMatrix[i])) {
            cells.push_back(i);
            pieces.push_back(matrix[i]);
        }
    }
    // Fewer than two pieces cannot change places; leaving here also keeps pieces.size() - 1 below
    // from wrapping round.
    if (cells.size() < 2) {
        return false;
    }
    if (engine::Label* notice = engine::Label::create(NOTICE, engine::Label::DEFAULT_FONT, 34.0f)) {
        notice->setTextColor(engine::Color3B{255, 248, 225});
        notice->setOutline(3, engine::Color3B{70, 40, 20});
        notice->setPosition(_windowWidth / 2, _windowHeight / 2);
        layer.addChild(notice, NOTICE_Z);
        notice->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f), engine::FadeOut::create(0.4f), engine::RemoveSelf::create()}));
    }
    // A ready line is refused too: the new layout must wait for the player's swap, not clear by
    // itself.
    auto playable = [this] { return !hasReadyLine() && hasPossibleSwap(); };
    auto arrange = [&] {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // With 8 columns, cell 19 is row 2, col 3.
            place(*this, pieces[i], cells[i] / colNum, cells[i] % colNum);
        }
    };

    bool done = false;
    for (int attempt = 0; attempt < SHUFFLE_TRIES && !done; ++attempt) {
        // Fisher-Yates: each slot from the last down swaps with a random one at or below it.
        for (std::size_t i = pieces.size() - 1; i > 0; --i) {
            std::swap(pieces[i], pieces[static_cast<std::size_t>(lrand48()) % (i + 1)]);
        }
        arrange();
        done = playable();
    }
    // No arrangement of these pieces plays: the plain ones take new colours of the level instead.
    std::vector<SuShiIconType> colours;
    for (int i = 0; i < Board::m_colorType; ++i) {
        if (Board::colorTypeArray[i] <= COLOR_5) {
            colours.push_back(static_cast<SuShiIconType>(Board::colorTypeArray[i]));
        }
    }
    // Recolours the last arrangement in place; pieces that are not plain keep their type and cell.
    for (int attempt = 0; attempt < RECOLOUR_TRIES && !done && !colours.empty(); ++attempt) {
        for (SushiSprite* piece : pieces) {
            if (piece->getSuShiIconTypeId() <= COLOR_5 && piece->getDisplayMode() == NORMAL) {
                piece->setSuShiIconTypeId(colours[static_cast<std::size_t>(lrand48()) % colours.size()]);
            }
        }
        done = playable();
    }
    // Runs even after failure, because the grid already holds the last layout and the sprites must
    // match it.
    for (SushiSprite* piece : pieces) {
        piece->setState(0);
        // An earlier move still running would pull the piece away from its new target.
        piece->stopAllActions();
        const engine::Vec2 target = positionOfItem(piece->getRow(), piece->getCol());
        piece->runAction(
            engine::Sequence::create({engine::MoveTo::create(SHUFFLE_TIME, target),
                                      engine::CallFunc::create([piece] { piece->setState(1); })}));
    }
    if (!done) {
        engine::Log::message("the board has no move and no shuffle gives it one");
    }
    // False means either too few pieces, with nothing changed, or a rearranged board that still
    // fails the test.
    return done;
}
