#include "game/board/GameRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/ui/NodeTool.h"

// The level rules the board leans on, each doing only what the board needs of it: moves are
// counted, pieces score, goals count up to their targets, a bomb blasts its square and the level
// takes input once its pieces have landed. Goals, multipliers, the level's end and the props add
// to these.

namespace {

constexpr int PARTICLE_Z = 11;
constexpr int BOMB_COUNT = 3;
// Draws per bomb before the booster gives up on a board with too few pieces to arm.
constexpr int BOMB_DRAWS = 1000;

} // namespace

void GameRun::clearMultiple(std::list<SushiSprite*>) {}

void GameRun::addMultiple(std::list<SushiSprite*>) {}

void GameRun::judgeInIcon(SushiSprite*) {}

void GameRun::judgeSushiInHero(SushiSprite*) {}

void GameRun::addIconNum(int n, int i) {
    if (i < 0 || i >= taskCount) {
        return;
    }
    iconTypeNum[i] = std::min(iconTypeNum[i] + n, taskList[i][1]);
}

bool GameRun::judgeSucceed() {
    return false;
}

void GameRun::judgeFail() {}

void GameRun::targetView(float) {
    isReady = true;
}

void GameRun::showBoss(float) {
    isReady = true;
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
            markRemove(q);
        }
    }
    addScore(blast);
    clearMultiple(blast);
    addMultiple(blast);
    removeSushi();
    removeGridBlock();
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

engine::Node* GameRun::lizi(engine::Node* node, const std::string& file) {
    if (!node) {
        return nullptr;
    }
    return liziVec2(node->getPosition(), file);
}

engine::Node* GameRun::liziVec2(const engine::Vec2& position, const std::string& file) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) {
        return nullptr;
    }
    particle->setScale(0.5f);
    particle->setPosition(position);
    particle->setBlendAdditive(false);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, PARTICLE_Z);
    return particle;
}
