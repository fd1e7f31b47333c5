#include "game/board/Board.h"

#include <list>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/audio/Audio.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GoalKinds.h"

namespace {

constexpr float EXPLODE_TIME = 0.3f;
// Marks the shrink of a piece on its way off the board, so that a second removal pass running
// before it ends (a blast over a line still shrinking) does not take it off, score or credit it twice.
constexpr int EXPLODE_ACTION_TAG = 3401;

constexpr int EFFECT_FRAME = 6;
constexpr int EFFECT_SOIL = 7;
constexpr int EFFECT_HEART = 8;
constexpr int EFFECT_ICE = 9;
constexpr int EFFECT_COMBO4 = 19;

// A THREE_HIT piece that stays where it is with its counter one lower, skipped for the rest of the pass.
void hitInPlace(SushiSprite* piece) {
    piece->removeCount();
    piece->setState(0);
    piece->setIgnoreCheck(true);
    piece->setIsNeedRemove(false);
}

bool isSolidBlock(BlockType kind) {
    return blockKind(kind).solid;
}

// A one-shot particle effect at a point of the layer, gone by itself once it has finished.
void addBurst(engine::Node* layer, const std::string& file, const engine::Vec2& position) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) {
        return;
    }
    particle->setAutoRemoveOnFinish(true);
    particle->setBlendAdditive(false);
    particle->setPosition(position);
    particle->setScale(0.3f);
    layer->addChild(particle, 20);
}

} // namespace

void Board::checkAndRemoveChain() {
    const int cells = rowNum * colNum;
    for (int i = 0; i < cells; ++i) {
        if (matrix[i]) {
            matrix[i]->setIgnoreCheck(false);
        }
    }

    bool found = false;
    for (int i = 0; i < cells; ++i) {
        SushiSprite* piece = matrix[i];
        if (!piece || piece->getIsNeedRemove() || piece->getIgnoreCheck() || longestLineThrough(piece) <= 2) {
            continue;
        }
        std::list<SushiSprite*> horizontal;
        std::list<SushiSprite*> vertical;
        getColChain(piece, horizontal);
        getRowChain(piece, vertical);
        // One line per cell; a tie takes the vertical one.
        std::list<SushiSprite*>& line = horizontal.size() > vertical.size() ? horizontal : vertical;
        if (line.size() <= 2) {
            continue;
        }
        found = true;
        bool hit = false;
        for (SushiSprite* q : line) {
            if ((q == firstSushi || q == secondSushi) && q->getSuShiIconTypeId() == THREE_HIT &&
                q->getRCount() > 1) {
                hitInPlace(q);
                hit = true;
            } else {
                markRemove(q);
            }
        }
        if (line.size() > 3) {
            Audio::getInstance()->playEffect(EFFECT_COMBO4);
        }
        scoreLine(line);
        // Unless a swapped piece took the line's hit, its last THREE_HIT piece stands, one hit lower.
        SushiSprite* last = line.back();
        if (!hit && last->getSuShiIconTypeId() == THREE_HIT && last->getRCount() > 0) {
            hitInPlace(last);
        }
    }

    removeSushi();
    removeGridBlock();
    // While the eat-bean man crosses, the board is owed its refill: the level's end waits for it.
    if (found || listener.refillHeld() || listener.levelWon()) {
        return;
    }
    listener.boardSettled();
    // Moves left and nothing to swap: rather than leave the player stuck, the board reshuffles. The
    // board is looked at once each time it settles after a change, not on every idle frame.
    if (shuffleWhenStuck && !isMoveChecked && listener.stillPlaying()) {
        isMoveChecked = true;
        if (!hasPossibleSwap() && shuffleBoard()) {
            isMoveChecked = false; // the shuffled board settles and is looked at again
        }
    }
}

void Board::markRemove(SushiSprite* piece) {
    if (!piece || piece->getIsNeedRemove() || piece->getIgnoreCheck()) {
        return;
    }
    piece->setIsNeedRemove(true);
    markLineOf(piece);
}

void Board::markLineOf(SushiSprite* piece) {
    auto spread = [this, piece](SushiSprite* q) {
        if (!q || q == piece) {
            return;
        }
        if (q->getDisplayMode() != NORMAL) {
            markRemove(q);
        } else {
            q->setIsNeedRemove(true);
        }
    };
    if (piece->getDisplayMode() == COLUMN_CLEAR) {
        for (int row = 0; row < rowNum; ++row) {
            spread(sushiAt(row, piece->getCol()));
        }
    }
    if (piece->getDisplayMode() == ROW_CLEAR) {
        for (int col = 0; col < colNum; ++col) {
            spread(sushiAt(piece->getRow(), col));
        }
    }
}

void Board::markBlockRemove(SushiSprite* piece) {
    const int r = piece->getRow();
    const int c = piece->getCol();
    const int neighbours[4][2] = {{r + 1, c}, {r - 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& cell : neighbours) {
        if (cell[0] < 0 || cell[0] >= rowNum || cell[1] < 0 || cell[1] >= colNum) {
            continue;
        }
        GridSprite* block = blockAt(cell[0], cell[1]);
        if (block && isSolidBlock(block->getBlockTypeId()) && !block->getIsNeedRemove()) {
            block->setIsNeedRemove(true);
        }
    }
    GridSprite* own = blockAt(r, c);
    if (!own || own->getBlockTypeId() == MULTI_FLOOR) {
        return;
    }
    if (!own->getIsNeedRemove() && own->getBlockTypeId() != PLAIN) {
        own->setIsNeedRemove(true);
    }
}

void Board::scoreLine(const std::list<SushiSprite*>& line) {
    listener.lineCleared(line);
}

void Board::clearSushis(const std::list<SushiSprite*>& pieces) {
    for (SushiSprite* piece : pieces) {
        markRemove(piece);
    }
    scoreLine(pieces);
    removeSushi();
    removeGridBlock();
}

void Board::removeSushi() {
    isBusy = true;
    for (int i = 0; i < rowNum * colNum; ++i) {
        SushiSprite* piece = matrix[i];
        if (!piece || !piece->getIsNeedRemove() || piece->getActionByTag(EXPLODE_ACTION_TAG)) {
            continue;
        }
        needRefill = true;
        isMoveChecked = false;
        if (piece->getDisplayMode() == ROW_CLEAR) {
            explodeSpecialH(piece->getPosition());
        } else if (piece->getDisplayMode() == COLUMN_CLEAR) {
            explodeSpecialV(piece->getPosition());
        }
        listener.pieceRemoved(piece);
        markBlockRemove(piece);
        explodeSushi(piece);
        listener.removalScored();
    }
}

// The removal pass of the level-end bonus sweep: the same steps as removeSushi.
void Board::removeSushi2() {
    removeSushi();
}

void Board::removeGridBlock() {
    isBusy = true;
    for (int i = 0; i < rowNum * colNum; ++i) {
        GridSprite* block = blockMatrix[i];
        if (block && block->getIsNeedRemove()) {
            explodeGridBlock(block);
        }
    }
}

void Board::explodeSushi(SushiSprite* piece) {
    const SuShiIconType type = piece->getSuShiIconTypeId();
    if (type >= RAINBOW) {
        Audio::getInstance()->playEffect(type);
    }
    const engine::Vec2 position = piece->getPosition();

    engine::Action* shrink = piece->runAction(
        engine::Sequence::create({engine::ScaleTo::create(EXPLODE_TIME, 0.0f),
                                  engine::CallFunc::create([this, piece] { actionEndCallback(piece); })}));
    if (shrink) {
        shrink->setTag(EXPLODE_ACTION_TAG);
    }

    if (engine::Sprite* circle = engine::Sprite::create("circle.png")) {
        circle->setPosition(position);
        circle->setScale(0.0f);
        layer.addChild(circle, 10);
        circle->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(EXPLODE_TIME, 1.0f), engine::RemoveSelf::create()}));
    }
    addBurst(&layer, "stars.plist", position);
}

void Board::actionEndCallback(engine::Node* node) {
    auto* piece = dynamic_cast<SushiSprite*>(node);
    if (!piece) {
        return;
    }
    piece->removeCount();
    const int index = piece->getRow() * colNum + piece->getCol();
    if (index >= 0 && index < rowNum * colNum && matrix[index] == piece) {
        matrix[index] = nullptr;
    }
    // The pair of the latest touch outlives the touch; it must not point at a piece that is gone.
    if (firstSushi == piece) {
        firstSushi = nullptr;
    }
    if (secondSushi == piece) {
        secondSushi = nullptr;
    }
    piece->removeFromParent();
}

namespace {

// Two sweep pictures that stretch along the cleared row or column, then run off the screen in
// opposite directions: the first towards position - shift, the second towards position + shift.
void playSweep(engine::Node* layer, const engine::Vec2& position, const char* const files[2],
               const engine::Vec2& shift, float scaleX, float scaleY) {
    const engine::Vec2 targets[2] = {position - shift, position + shift};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* sweep = engine::Sprite::create(files[i]);
        if (!sweep) {
            continue;
        }
        sweep->setPosition(position);
        layer->addChild(sweep, 10);
        sweep->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, scaleX, scaleY),
                                                   engine::MoveTo::create(0.6f, targets[i]),
                                                   engine::RemoveSelf::create()}));
    }
}

} // namespace

void Board::explodeSpecialH(const engine::Vec2& position) {
    static const char* const files[2] = {"colorHRight.png", "colorHLeft.png"};
    playSweep(&layer, position, files, engine::Vec2(_windowWidth, 0), 4.0f, 0.7f);
}

void Board::explodeSpecialV(const engine::Vec2& position) {
    static const char* const files[2] = {"colorVDown.png", "colorVUp.png"};
    playSweep(&layer, position, files, engine::Vec2(0, _windowHeight), 0.7f, 4.0f);
}

void Board::explodeGridBlock(GridSprite* block) {
    const BlockType kind = block->getBlockTypeId();
    if (kind == HOLE) {
        return;
    }
    const char* particleFile = nullptr;
    if (blockKind(kind).openSoil) {
        Audio::getInstance()->playEffect(EFFECT_SOIL);
        particleFile = "lizi/tukuai_1.plist";
    } else if (blockKind(kind).ice) {
        Audio::getInstance()->playEffect(EFFECT_ICE);
        particleFile = "lizi/ice_1.plist";
    }
    if (blockKind(kind).frame) {
        Audio::getInstance()->playEffect(EFFECT_FRAME);
    }
    if (kind == STAR) {
        for (int i = 0; i < taskCount; ++i) {
            if (block->getHitsLeft() != 1 || taskList[i][0] != STAR_GOAL) {
                continue;
            }
            listener.goalBlockHit(block, i);
        }
        Audio::getInstance()->playEffect(EFFECT_HEART);
    }
    block->removeCount();
    if (particleFile) {
        addBurst(&layer, particleFile, block->getPosition());
    }
}
