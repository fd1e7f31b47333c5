#include "game/level/GameRun.h"

#include "engine/action/FadeTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/data/GoalKinds.h"
#include "game/level/Teach.h"
#include "game/ui/LayoutTags.h"

// The hint: a board left alone for five seconds shows one swap that makes a line, gently pulsing,
// until the next touch. It is drawn over the pieces and touches none of them, so the board plays on
// exactly as it would without it.

namespace {

constexpr float HINT_AFTER = 5.0f;
constexpr int HINT_Z = 5;
constexpr const char* HINT_IMAGE = "circle.png";

} // namespace

void GameRun::hintTouched() {
    hintIdle = 0;
    removeHint();
}

void GameRun::hintUpdate(float dt) {
    // canTouch says the pieces stand still (the match pass marks the board busy on every frame).
    const bool playable = _board.isReady && _board.canTouch && !_board.needRefill && !_board.isJiangLi &&
                          !isLevelOver && !_board.isEatBeanRun && _board.stepLeft > 0 && !Teach::teaching &&
                          !getChildByTag(LayoutTags::LevelScene::GOAL_PANEL) &&
                          !getChildByTag(LayoutTags::LevelScene::PROP_OFFER) &&
                          !getChildByTag(LayoutTags::LevelScene::BOSS_OFFER) &&
                          GameData::getInstance()->getHintOn();
    if (!playable) {
        hintIdle = 0;
        removeHint();
        return;
    }
    hintIdle += dt;
    if (hintIdle >= HINT_AFTER && !hintNode) {
        showHint();
    }
}

void GameRun::showHint() {
    // A swap whose pieces are of a goal still open first; else the first swap that stands.
    SushiSprite* first = nullptr;
    SushiSprite* second = nullptr;
    _board.forEachPossibleSwap([this, &first, &second](SushiSprite* a, SushiSprite* b) {
        if (!first) {
            first = a;
            second = b;
        }
        for (int i = 0; i < _board.taskCount; ++i) {
            const int kind = _board.taskList[i][0];
            const bool open = _board.iconTypeNum[i] < _board.taskList[i][1];
            if (open && isColourGoal(kind) &&
                (a->getSuShiIconTypeId() == goalColour(kind) ||
                 b->getSuShiIconTypeId() == goalColour(kind))) {
                first = a;
                second = b;
                return true;
            }
        }
        return false;
    });
    if (!first) {
        return;
    }
    hintNode = engine::Node::create();
    addChild(hintNode, HINT_Z);
    for (SushiSprite* piece : {first, second}) {
        engine::Sprite* glow = engine::Sprite::create(HINT_IMAGE);
        if (!glow) {
            continue;
        }
        glow->setPosition(_board.positionOfItem(piece->getRow(), piece->getCol()));
        glow->setOpacity(60);
        glow->setScale(0.8f);
        hintNode->addChild(glow);
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::Spawn::create({engine::FadeTo::create(0.6f, 200), engine::ScaleTo::create(0.6f, 1.0f)}),
            engine::Spawn::create({engine::FadeTo::create(0.6f, 60), engine::ScaleTo::create(0.6f, 0.8f)}),
        })));
    }
}

void GameRun::removeHint() {
    if (hintNode) {
        hintNode->removeFromParent();
        hintNode = nullptr;
    }
}
