#include "game/board/GameRun.h"

#include <cstdlib>

#include "game/app/SceneFlow.h"
#include "game/board/SushiSprite.h"
#include "game/ui/NodeTool.h"

// The five props that the player arms from the panel, and the bombs of the map's booster.

namespace {

constexpr int BOOSTER_BOMBS = 2;
constexpr int BOMB_COUNT = 3;
// Draws per bomb before the booster gives up on a board with too few pieces to arm.
constexpr int BOMB_DRAWS = 1000;

} // namespace

void GameRun::placeBoughtBombs() {
    if (SceneFlow::takeBoughtBooster(BOOSTER_BOMBS)) {
        randomBoom();
    }
}

void GameRun::usePropOn(SushiSprite* piece) {
    // Prop 3 acts without a touch; the others act on the touched piece.
    if (propOn[0]) {
        propSpoon(piece);
    }
    if (propOn[1]) {
        propEatBeanMan(piece);
    }
    if (propOn[2]) {
        propMagicStick(piece);
    }
    if (propOn[4]) {
        propRainbowBlock(piece);
    }
}

void GameRun::eatBeanManRun() {}

void GameRun::GoundBoomBlock(SushiSprite* piece) {
    if (!piece || piece->getSuShiIconTypeId() != BOMB) {
        return;
    }
    markRemove(piece);
    const int row = piece->getRow();
    const int col = piece->getCol();
    static const int around[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    std::list<SushiSprite*> blast;
    for (const auto& d : around) {
        if (SushiSprite* q = sushiAt(row + d[0], col + d[1])) {
            blast.push_back(q);
        }
    }
    clearSushis(blast);
}

void GameRun::randomBoom() {
    const int cells = rowNum * colNum;
    if (cells <= 0) {
        return;
    }
    NodeTool::seedRandom();
    for (int k = 0; k < BOMB_COUNT; ++k) {
        for (int draw = 0; draw < BOMB_DRAWS; ++draw) {
            SushiSprite* piece = matrix[lrand48() % cells];
            if (!piece || piece->getSuShiIconTypeId() == BOMB) {
                continue;
            }
            piece->setSuShiIconTypeId(BOMB);
            piece->setRCount(1);
            piece->setMultiple(1);
            piece->multipleVisible();
            piece->setState(1);
            break;
        }
    }
}

void GameRun::propSpoon(SushiSprite*) {}

void GameRun::propEatBeanMan(SushiSprite*) {}

void GameRun::propMagicStick(SushiSprite*) {}

void GameRun::propRainbowBlock(SushiSprite*) {}

void GameRun::setPropSpoon() {}

void GameRun::setPropEatBeanMan() {}

void GameRun::setPropMagicStick() {}

void GameRun::setPropRugt() {}

void GameRun::setPropRainbowBlock() {}
