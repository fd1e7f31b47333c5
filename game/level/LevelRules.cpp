/*
 * Hands what the board reports to the matching part of the level's run: scoring, goals, lessons,
 * hints, props or the closing bonus. The listener keeps no state but its reference to the run, so
 * its answers follow the run as it stands at the moment of the call. buildScreen, presentGoals and
 * pieceRemoved choose between a boss and an ordinary variant by the board's isBoss. The factory
 * given to GameRun by install makes one listener for the run passed to it.
 */
#include "game/level/LevelRules.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "game/board/GridSprite.h"
#include "game/data/Scenes.h"
#include "game/level/GameRun.h"

namespace {

constexpr int PROP_EFFECT_Z = 10;

} // namespace

void LevelRules::install() {
    GameRun::installRules(
        [](GameRun& run) -> std::unique_ptr<BoardListener> { return std::make_unique<LevelRules>(run); });
}

bool LevelRules::buildScreen() {
    // The level's score starts from nothing, on the scale of its record's stars.
    GameRun::score = 0;
    const int* stars = curScenesData->getStarNum();
    // The multiplication comes first to keep precision in whole numbers: a third star at 4000
    // gives 4000 * 100 / 80 = 5000, so that star lies at 80% of the scale. Without a star record
    // the scale is 0.
    GameRun::maxScore = stars ? stars[2] * 100 / 80 : 0;
    // The props' effect, played where a prop acts, and the boss level's hero and boss.
    registerAnimations(run.board().isBoss);
    // Made after registerAnimations has registered its files. A null result leaves the level
    // without the effect but does not stop it from opening.
    run.propEffect = engine::Animation::create("jineng3");
    if (run.propEffect) {
        run.addChild(run.propEffect, PROP_EFFECT_Z);
    }
    if (run.board().isBoss) {
        run.initBossView();
    } else {
        run.initView();
    }
    return true; // both screens start the board when they are built
}

void LevelRules::registerAnimations(bool boss) {
    auto& cache = engine::AnimationCache::getInstance();
    cache.registerFiles("jineng3/jineng30.png", "jineng3/jineng30.plist", "jineng3/jineng3.ExportJson");
    if (boss) {
        cache.registerFiles("publish/hero0.png", "publish/hero0.plist", "publish/hero.ExportJson");
        cache.registerFiles("", "", "publish/boss.ExportJson");
    }
}

int LevelRules::extraMoves() {
    return run.boughtExtraMoves();
}

bool LevelRules::dropLessonPiece(int row, int col) {
    run.lessons.createTeachAndDropSushi(row, col);
    return true;
}

void LevelRules::boardFilled() {
    run.placeBoughtBombs();
}

bool LevelRules::presentGoals(float dt) {
    if (run.board().isBoss) {
        run.showBoss(dt);
    } else {
        run.targetView(dt);
    }
    return true;
}

void LevelRules::touchStarted() {
    run.hint.hintTouched();
}

bool LevelRules::touchesHeld() const {
    return run.isJiangLi;
}

bool LevelRules::holdsTouches() const {
    return run.lessons.lessonHoldsTouches();
}

bool LevelRules::lessonTouchBegan(const engine::Vec2& location) {
    return run.lessons.lessonTouchBegan(location);
}

void LevelRules::pieceTouched(SushiSprite* piece) {
    run.usePropOn(piece);
}

bool LevelRules::allowsSwap() {
    return run.lessons.lessonAllowsSwap();
}

void LevelRules::bombSwapped(SushiSprite* piece) {
    run.GoundBoomBlock(piece);
}

void LevelRules::moveSpent() {
    run.subStep(1);
}

bool LevelRules::refillHeld() const {
    return run.isEatBeanRun;
}

void LevelRules::lineCleared(const std::list<SushiSprite*>& line) {
    // Scoring comes before the two multiple calls, so addScore works from the state earlier lines
    // left, not from changes this line makes.
    run.addScore(line);
    run.clearMultiple(line);
    run.addMultiple(line);
}

void LevelRules::pieceRemoved(SushiSprite* piece) {
    // A removed piece is judged once, by the boss rule or by the goal icons, not by both.
    if (run.board().isBoss) {
        run.judgeSushiInHero(piece);
    } else {
        run.judgeInIcon(piece);
    }
}

void LevelRules::removalScored() {
    run.addBaseScore();
}

void LevelRules::goalBlockHit(GridSprite* block, int goal) {
    run.creditGoal(block, goal);
}

bool LevelRules::levelWon() {
    return run.judgeSucceed();
}

void LevelRules::boardSettled() {
    run.judgeFail();
}

bool LevelRules::stillPlaying() const {
    return run.isStillPlaying();
}

void LevelRules::frameStarted() {
    run.eatBeanManRun();
}

void LevelRules::frameEnded(float dt) {
    run.hint.hintUpdate(dt);
}

void LevelRules::boardClosing() {
    run.bonusWaves.clearJiangLiList();
}
