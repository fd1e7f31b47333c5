/*
 * Shows the lost level's number and the lives, refreshed each frame, and turns a press into a
 * return to the map, a new try or the life shop. The countdown itself is kept by the LifeClock
 * member, which is handed this screen's layout to write on. init fills the labels before the first
 * update and fails if the layout cannot be loaded. A retry has to take a life before the level
 * restarts, and without one it ends in the shop.
 */
#include "game/screens/FailView.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/level/GameRun.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/ShopTiLi.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

namespace {
constexpr int SHOP_Z = 10;
}

FailView* FailView::create() {
    return engine::createAutoreleased<FailView>();
}

bool FailView::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    lives.setCountdown(10);
    rootLayout = SceneKit::loadCentredLayout(LayoutTags::Lose::FILE);
    if (!rootLayout) {
        return false;
    }
    addChild(rootLayout, 1);
    if (KeyFocus* keys = KeyFocus::attach(this, rootLayout)) {
        keys->setFirstButton(LayoutTags::Lose::RETRY);
        keys->setBackButton(LayoutTags::Lose::MAP); // the back key leaves for the map
    }
    for (int tag : {LayoutTags::Lose::LIFE_SHOP, LayoutTags::Lose::RETRY, LayoutTags::Lose::MAP}) {
        // A tag that is absent, or whose node is not a widget, is passed over, so the screen still
        // opens without that button.
        if (auto* button = dynamic_cast<engine::Widget*>(rootLayout->getChildByTag(tag))) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
    }
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Lose::LEVEL, GameRun::curlev + 1);
    initGetLifeTime();
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Lose::LIVES,
                                   GameData::getInstance()->getLifeNum());
    if (auto* countdown =
            dynamic_cast<engine::Text*>(rootLayout->getChildByTag(LayoutTags::Lose::COUNTDOWN))) {
        // Written before RefreshLifeData, so that anything that call puts on the label stays; the
        // other order would overwrite it.
        countdown->setString(LifeClock::FULL);
    }
    RefreshLifeData();
    scheduleUpdate();
    return true;
}

void FailView::initGetLifeTime() {
    lives.initGetLifeTime();
}

void FailView::RefreshLifeData() {
    lives.RefreshLifeData(rootLayout);
}

void FailView::updateTime(float dt) {
    lives.updateTime(rootLayout, dt);
    // Lives bought in the life shop over this screen show from the next frame.
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Lose::LIVES,
                                   GameData::getInstance()->getLifeNum());
    NodeTool::RefreshTextBMFontNum(rootLayout, LayoutTags::Lose::LIVES,
                                   GameData::getInstance()->getLifeNum());
}

void FailView::update(float dt) {
    updateTime(dt);
}

void FailView::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Lose::MAP) {
        RefreshLifeData();
        // Scheduled without delay instead of called here, so the scene is not changed inside the
        // callback of a button that belongs to it.
        scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
        return;
    }
    // The life is taken in the store itself: a second copy of the game may have spent it already.
    if (tag == LayoutTags::Lose::RETRY && GameData::getInstance()->getLifeNum() >= 1 &&
        GameData::getInstance()->spendLifeNum()) {
        RefreshLifeData();
        scheduleOnce(GameRun::gotoMySelf, 0.0f, "gotoMySelf");
        return;
    }
    // A retry also arrives here when no life could be taken. With 0 lives the test above stops
    // before spendLifeNum; with 1 life that another copy has just spent, spendLifeNum returns
    // false. In both cases the shop opens with the NO_LIVES reason, which the plain shop button
    // does not set.
    if (tag == LayoutTags::Lose::RETRY || tag == LayoutTags::Lose::LIFE_SHOP) {
        // The failed screen stays beneath the shop and keeps counting down.
        if (ShopTiLi* shop = ShopTiLi::create()) {
            if (tag == LayoutTags::Lose::RETRY) {
                shop->setReason(ShopLayer::NO_LIVES);
            }
            shop->openIn(this, SHOP_Z);
        }
    }
}
