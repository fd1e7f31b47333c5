/*
 * Stores the result of a won level, then plays it back as an animation. init saves first, builds
 * the layout and sets a one-second timer, after which setStep starts step on every frame. step
 * raises stepState towards GameRun::score and hands each newly reached star to pjStar, which calls
 * effects once the star has popped in. Only saveResult writes to the store, so leaving during the
 * animation loses nothing.
 */
#include "game/screens/Total.h"

#include "engine/action/CallFunc.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/audio/Audio.h"
#include "game/app/SceneFlow.h"
#include "game/data/GameData.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

int Total::stepState = 0;

namespace {

constexpr int COUNT_STEP = 10;
constexpr int EFFECT_COUNTED = 11;
constexpr const char* STAR_IMAGE = "effe/fenxing.png";

struct StarPlace {
    float dx, dy, rotation;
};
// Offsets from the centre of the visible area, indexed by star - 1: left, top middle, right, with
// the outer two tilted 45 degrees in opposite directions.
constexpr StarPlace STAR_PLACES[3] = {{-140, 30, -45}, {-3, 100, 0}, {130, 36, 45}};

} // namespace

Total* Total::create() {
    return engine::createAutoreleased<Total>();
}

int Total::evaluate(int score) {
    return GameRun::starsForScore(score);
}

int Total::appleReward(int stars) {
    // Indexed by the number of stars, so 2 stars bring 150; a count outside 0..3 brings nothing
    // instead of reading past the table.
    static const int rewards[4] = {0, 50, 150, 250};
    return stars >= 0 && stars <= 3 ? rewards[stars] : 0;
}

bool Total::init() {
    if (!Layer::init()) {
        return false;
    }
    for (bool& shown : starShown) {
        shown = false;
    }
    // The counter is static and still holds the last count of an earlier won screen, so it starts
    // over here.
    stepState = 0;
    // The win is kept before anything of its screen is built, so that a screen that cannot be built
    // never loses it.
    saveResult();
    const int level = GameRun::curlev;
    setTouchEnabled(true);
    rootLayout = engine::LayoutReader::load(LayoutTags::Win::FILE);
    if (!rootLayout) {
        return false;
    }
    addChild(rootLayout, 0);
    KeyFocus::attach(this, rootLayout);

    if (auto* button = dynamic_cast<engine::Widget*>(rootLayout->getChildByTag(LayoutTags::Win::CONTINUE))) {
        button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            touchEvent(sender, static_cast<int>(type));
        });
    }
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Win::LEVEL, level + 1);
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Win::SCORE, 0);
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Win::APPLES, 0);
    scheduleOnce([this](float dt) { setStep(dt); }, 1.0f, "setStep");
    return true;
}

void Total::saveResult() {
    GameData* data = GameData::getInstance();
    const int level = GameRun::curlev;
    // The last level has no next one to open.
    if (level < LAST_LEVEL) {
        data->saveLevelOpen(level + 1);
        data->saveLastLev(level);
    }
    // Only a score above the stored best gets in: with a best of 500, another 500 changes neither
    // score nor stars and brings no apples.
    if (data->getLevelMaxScore(level) < GameRun::score) {
        const int stars = evaluate(GameRun::score);
        data->saveLevelMaxScore(level, GameRun::score);
        data->saveLevelRate(level, stars);
        // Checked in the store: a second copy of the game that won the level too gives nothing more.
        if (data->grantLevelGetJiangLi(level)) {
            data->saveAppleNum(appleReward(stars));
        }
    }
}

void Total::setStep(float) {
    schedule([this](float dt) { step(dt); }, 0.0f, "step");
}

void Total::step(float) {
    stepState += COUNT_STEP;
    // A score of 125 counts 10, 20 up to 120, then 130 is cut back to 125 and the timer stops. The
    // cut comes before the stars are worked out, so no star beyond the real score pops in. The
    // test is strict: a score of 120 ends one step after reaching it.
    if (stepState > GameRun::score) {
        stepState = GameRun::score;
        unschedule("step");
        Audio::getInstance()->playEffect(EFFECT_COUNTED);
        NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Win::APPLES,
                                       appleReward(evaluate(GameRun::score)));
    }
    const int stars = evaluate(stepState);
    // evaluate gives the same number frame after frame between two marks; without the flag each of
    // those frames would add another sprite.
    if (stars > 0 && !starShown[stars - 1]) {
        starShown[stars - 1] = true;
        pjStar(this, stars);
    }
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Win::SCORE, stepState);
}

void Total::pjStar(engine::Node* parent, int star) {
    if (!parent || star < 1 || star > 3) {
        return;
    }
    engine::Sprite* sprite = engine::Sprite::create(STAR_IMAGE);
    if (!sprite) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const StarPlace& place = STAR_PLACES[star - 1];
    // On an 800 by 600 view, star 1 lands at 260, 330.
    const engine::Vec2 at(visible.width / 2 + place.dx, visible.height / 2 + place.dy);
    sprite->setPosition(at);
    sprite->setRotation(place.rotation);
    sprite->setScale(0.6f);
    parent->addChild(sprite, 0);
    // The star grows from 0.6 to 1.2 in 0.2 s; sound and burst follow in the sequence, so they
    // start at full size.
    sprite->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f), engine::CallFunc::create([this, at] {
                                      Audio::getInstance()->palyStarEffect();
                                      effects(at);
                                  })}));
}

void Total::effects(const engine::Vec2& position) {
    engine::ParticleExplosion* burst = engine::ParticleExplosion::create();
    if (!burst) {
        return;
    }
    burst->setTexture(STAR_IMAGE);
    burst->setTotalParticles(15);
    burst->setStartSize(25);
    burst->setGravity(engine::Vec2(0, -100));
    burst->setLife(0.1f);
    burst->setSpeed(100);
    burst->setSpeedVar(5);
    burst->setPosition(position);
    // Drawn at 10, above the star sprites at 0.
    addChild(burst, 10);
}

void Total::touchEvent(engine::Ref* sender, int type) {
    if (SceneKit::endedButtonTag(sender, type) != LayoutTags::Win::CONTINUE) {
        return;
    }
    // Set before the map is asked for, so that it is in place when the map opens. The timer of 0 s
    // lets this handler return before the screen changes.
    GameSelect::isNext = true;
    scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
}
