/*
 * Turns removed pieces into bullets and bullets into damage. A piece is first counted in
 * bulletsOnTheirWay, then as one of the hero's bullets, then flies as a node tagged HERO_SHOT
 * whose landing takes one hit point. initBossView must have made boss and hero before showBoss
 * plays the entrance, and the offer that follows holds back input through _board.isReady until it
 * is answered. Either figure may be null, so the later steps test them before use.
 */
#include "game/level/GameRun.h"

#include "engine/action/BezierTo.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/level/Boss.h"
#include "game/level/Hero.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/ModalDialog.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

// The boss levels: their screen, the boss's entrance and the offer to weaken it, the removed pieces
// that feed the hero, and the hero's shots that wear the boss down.

namespace {

// Shots are drawn over the boss, the boss over the hero, and the offer over all of them.
constexpr int HERO_Z = 2;
constexpr int BOSS_Z = 3;
constexpr int SHOT_Z = 4;
constexpr int OFFER_Z = 20;
constexpr int EFFECT_HIT_BOSS = 18;
// Shorter than a shot's flight, so two shots can be in the air together: one fired at 0.3 s lands
// at 0.8 s, the next leaves at 0.6 s.
constexpr float FIRE_INTERVAL = 0.3f;
constexpr float SHOT_FLIGHT = 0.5f;
constexpr float FEED_FLIGHT = 0.5f;
constexpr float OFFER_DELAY = 1.2f;
constexpr const char* GLITTER = "lizi/shanshanliang_1.plist";
const engine::Vec2 HERO_PLACE(150, 880);
const engine::Vec2 HERO_FEED_POINT(70, 850);
const engine::Vec2 SHOT_CONTROL(270, 930);

} // namespace

void GameRun::initBossView() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    buildScreen(LayoutTags::BossPanel::FILE, LayoutTags::BossPanel::LEVEL);
    hero = Hero::create();
    if (hero) {
        hero->setPosition(HERO_PLACE);
        addChild(hero, HERO_Z);
    }
    boss = Boss::create();
    if (boss) {
        boss->setPosition(win.width / 2, win.height / 2);
        addChild(boss, BOSS_Z);
        // Hidden until showBoss, since the board starts filling before the entrance.
        boss->setVisible(false);
        // The maximum is what setHurtTypeHp takes its share of: type 3, 30 %, leaves 48 of the 160
        // hit points, which is 48 hits.
        boss->setMaxHp(Boss::FULL_HP);
        boss->setHp(Boss::FULL_HP);
    }
    refreshAllNumberData(rootLayout);
    initButton();
    _board.startGame();
    schedule([this](float dt) { heroToAttBossUpdate(dt); }, FIRE_INTERVAL, "heroToAttBossUpdate");
}

void GameRun::showBoss(float) {
    if (!boss) {
        // Nothing to present: the level takes input at once, or it never would.
        _board.isReady = true;
        return;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Shots do not aim at this position but at Boss::restingPlace(), where the entrance leaves the
    // boss.
    boss->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    boss->setVisible(true);
    boss->setState(Boss::ENTRANCE);
    scheduleOnce([this](float dt) { targetBossView(dt); }, OFFER_DELAY, "targetBossView");
}

void GameRun::targetBossView(float) {
    ModalDialog* offer = ModalDialog::create(LayoutTags::BossOffer::FILE);
    if (!offer) {
        // Without its offer the boss is fought at full strength.
        _board.isReady = true;
        return;
    }
    for (int tag : {LayoutTags::BossOffer::FIGHT, LayoutTags::BossOffer::HP_30, LayoutTags::BossOffer::HP_60,
                    LayoutTags::BossOffer::HP_80}) {
        offer->onButton(tag, [this](engine::Ref* sender, int type) { targetBossTouchEvent(sender, type); });
    }
    // removeBossOffer finds the dialog again by this tag.
    offer->openIn(this, OFFER_Z, LayoutTags::LevelScene::BOSS_OFFER);
}

// Only FIGHT or a paid weakening reaches the end, where input opens and the offer closes. Each
// other path returns early and leaves the offer standing, with the board still waiting.
void GameRun::targetBossTouchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    GameData* data = GameData::getInstance();
    int weakened = 0; // the boss's damage type once paid for; 0 fights it at full strength
    if (tag == LayoutTags::BossOffer::HP_30) {
        // The grant of the purchase weakens the boss and closes the offer (refreshBuyBossHp).
        SceneFlow::sendPurchase(BOSS_HP_30.code);
        return;
    } else if (tag == LayoutTags::BossOffer::HP_60) {
        // The balance is compared first, so a short one never reaches the spending call; the boss
        // is weakened only after that call has succeeded.
        if (data->getZuanShiNum() < BOSS_HP_60.price || !data->spendZuanShiNum(BOSS_HP_60.price)) {
            return; // not affordable: the offer stays
        }
        weakened = BOSS_HP_60.grant.amount;
    } else if (tag == LayoutTags::BossOffer::HP_80) {
        if (data->getAppleNum() < BOSS_HP_80.price || !data->spendAppleNum(BOSS_HP_80.price)) {
            return;
        }
        weakened = BOSS_HP_80.grant.amount;
    } else if (tag != LayoutTags::BossOffer::FIGHT) {
        return;
    }
    if (weakened > 0 && boss) {
        boss->setHurtTypeHp(weakened);
    }
    if (weakened > 0 && rootLayout) {
        refreshAllNumberData(rootLayout);
    }
    // FIGHT arrives here with weakened at 0, so the boss keeps its full 160 hit points.
    _board.isReady = true;
    removeBossOffer();
}

void GameRun::removeBossOffer() {
    auto* offer = dynamic_cast<ModalDialog*>(getChildByTag(LayoutTags::LevelScene::BOSS_OFFER));
    if (!offer) {
        return;
    }
    // Answered: its buttons take nothing more while it shrinks away, so nothing is paid twice.
    for (int tag : {LayoutTags::BossOffer::FIGHT, LayoutTags::BossOffer::HP_30, LayoutTags::BossOffer::HP_60,
                    LayoutTags::BossOffer::HP_80}) {
        // The dialog may have no layout, and a tag may be absent from it; either way that button
        // is passed over and the offer still closes.
        if (auto* button = offer->getLayout()
                               ? dynamic_cast<engine::Widget*>(offer->getLayout()->getChildByTag(tag))
                               : nullptr) {
            button->setTouchEnabled(false);
        }
    }
    NodeTool::scaleSizeRemoveMySelf(offer);
}

// Static, because the purchase's grant knows no level: it works on the registered layer and does
// nothing when none is alive. It finishes the HP_30 answer, which targetBossTouchEvent left open.
void GameRun::refreshBuyBossHp() {
    GameRun* run = gameRun;
    if (!run) {
        return;
    }
    if (run->boss) {
        run->boss->setHurtTypeHp(PURCHASES[BOSS_HP_CODE].amount);
    }
    if (run->rootLayout) {
        run->refreshAllNumberData(run->rootLayout);
        run->board().isReady = true;
        run->removeBossOffer();
    }
}

void GameRun::judgeSushiInHero(SushiSprite* piece) {
    if (!piece) {
        return;
    }
    if (engine::Node* glitter = lizi(piece, GLITTER)) {
        glitter->runAction(engine::MoveTo::create(FEED_FLIGHT, HERO_FEED_POINT));
    }
    // Timed on the layer, not on the glitter, which may finish and remove itself early.
    ++bulletsOnTheirWay;
    runAction(
        engine::Sequence::create({engine::DelayTime::create(FEED_FLIGHT), engine::CallFunc::create([this] {
                                      // The piece leaves the count and becomes a bullet in the
                                      // same callback, so isHeroStillShooting sees no gap between
                                      // the two. The count drops even without a hero, or the
                                      // level's end would wait forever.
                                      --bulletsOnTheirWay;
                                      if (hero) {
                                          hero->addBulletNum(1);
                                      }
                                  })}));
}

void GameRun::heroToAttBossUpdate(float) {
    if (!hero || hero->getBulletNum() < 1) {
        return;
    }
    // The bullet is spent and its shot added within one call, so the last bullet is still seen by
    // isHeroStillShooting, now as a tagged node.
    hero->addBulletNum(-1);
    hero->setState(Hero::FIRING);
    engine::Sprite* shot = engine::Sprite::create("appleBullte.png");
    if (!shot) {
        // The shot still flies and hits without its picture.
        shot = engine::Sprite::create();
    }
    shot->setPosition(HERO_PLACE);
    addChild(shot, SHOT_Z, LayoutTags::LevelScene::HERO_SHOT);
    // Both control points are the same, which bends the path into an arch: from (150, 880) to
    // (430, 880) it passes about (275, 917) halfway. The shot removes itself last, so while its
    // node is gone its damage is already counted.
    shot->runAction(engine::Sequence::create({
        engine::BezierTo::create(SHOT_FLIGHT, SHOT_CONTROL, SHOT_CONTROL, Boss::restingPlace()),
        engine::CallFunc::create([this] {
            Audio::getInstance()->playEffect(EFFECT_HIT_BOSS);
            if (boss) {
                // Damage comes before the state, because setState derives the damage stage from
                // the hit points and the hit movement must match the new stage.
                boss->subBossHp(1);
                boss->setState(Boss::HIT);
            }
            refreshAllNumberData(rootLayout);
        }),
        engine::RemoveSelf::create(),
    }));
}

// Covers the three stages of a bullet: in flight to the boss, on its way to the hero, and held by
// him. judgeSucceed and judgeFail both wait for it.
bool GameRun::isHeroStillShooting() const {
    return getChildByTag(LayoutTags::LevelScene::HERO_SHOT) || bulletsOnTheirWay > 0 ||
           (hero && hero->getBulletNum() > 0);
}
