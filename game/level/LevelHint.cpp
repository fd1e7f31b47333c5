/*
 * Watches for a board left alone and marks one possible swap with two pulsing circles. hintUpdate
 * adds up the idle time and calls showHint once it is long enough, while a touch or an unplayable
 * moment resets the time and takes the hint away. hintNode doubles as the flag that a hint is on
 * screen, so it has to be null whenever none is.
 */
#include "game/level/LevelHint.h"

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
#include "game/level/GameRun.h"
#include "game/level/Teach.h"
#include "game/ui/LayoutTags.h"

namespace {

constexpr float HINT_AFTER = 5.0f;
constexpr int HINT_Z = 5;
constexpr const char* HINT_IMAGE = "circle.png";

} // namespace

void LevelHint::hintTouched() {
    hintIdle = 0;
    removeHint();
}

void LevelHint::hintUpdate(float dt) {
    // canTouch says the pieces stand still (the match pass marks the board busy on every frame).
    const bool playable =
        run.board().isReady && run.board().canTouch && !run.board().needRefill && !run.isJiangLi &&
        !run.isLevelOver && !run.isEatBeanRun && run.board().stepLeft > 0 && !Teach::teaching &&
        !run.getChildByTag(LayoutTags::LevelScene::GOAL_PANEL) &&
        !run.getChildByTag(LayoutTags::LevelScene::PROP_OFFER) &&
        !run.getChildByTag(LayoutTags::LevelScene::BOSS_OFFER) && GameData::getInstance()->getHintOn();
    if (!playable) {
        // The wait starts over instead of pausing: four idle seconds before an interruption count
        // for nothing afterwards.
        hintIdle = 0;
        removeHint();
        return;
    }
    hintIdle += dt;
    // If showHint finds no swap, hintNode stays null and the search is repeated on the next
    // update.
    if (hintIdle >= HINT_AFTER && !hintNode) {
        showHint();
    }
}

void LevelHint::showHint() {
    // A swap whose pieces are of a goal still open first; else the first swap that stands.
    SushiSprite* first = nullptr;
    SushiSprite* second = nullptr;
    run.board().forEachPossibleSwap([this, &first, &second](SushiSprite* a, SushiSprite* b) {
        // The first swap is kept as the fallback; a swap that serves a goal replaces it below.
        if (!first) {
            first = a;
            second = b;
        }
        for (int i = 0; i < run.board().taskCount; ++i) {
            const int kind = run.board().taskList[i][0];
            // A goal is open while its count is below the wanted amount: 19 of 20 is open, 20 of
            // 20 is not.
            const bool open = run.board().iconTypeNum[i] < run.board().taskList[i][1];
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
    // Set before the pictures are made, so a missing image leaves an empty hint rather than a new
    // attempt on every update.
    hintNode = engine::Node::create();
    run.addChild(hintNode, HINT_Z);
    for (SushiSprite* piece : {first, second}) {
        engine::Sprite* glow = engine::Sprite::create(HINT_IMAGE);
        if (!glow) {
            continue;
        }
        glow->setPosition(run.board().positionOfItem(piece->getRow(), piece->getCol()));
        glow->setOpacity(60);
        glow->setScale(0.8f);
        hintNode->addChild(glow);
        // Each pulse lasts 1.2 seconds and ends at the opacity of 60 and scale of 0.8 set above,
        // so the loop repeats without a jump.
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::Spawn::create({engine::FadeTo::create(0.6f, 200), engine::ScaleTo::create(0.6f, 1.0f)}),
            engine::Spawn::create({engine::FadeTo::create(0.6f, 60), engine::ScaleTo::create(0.6f, 0.8f)}),
        })));
    }
}

void LevelHint::removeHint() {
    if (hintNode) {
        hintNode->removeFromParent();
        // The parent no longer holds the node, so the pointer must not outlive the removal;
        // clearing it also lets the next hint appear.
        hintNode = nullptr;
    }
}
