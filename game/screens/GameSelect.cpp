/*
 * Runs the level map: it draws the level buttons and the top bar, scrolls by drag, and leads from
 * a tapped level through the pre-level dialog into the level. Touches just record positions and
 * scrollSpeed; update turns them into movement and, once the screen rests, builds the next dialog
 * ahead of need. While isNext is set, drags are refused and gotoPos glides on to the following
 * level and opens its dialog. Leaving for a level or the menu clears gameSelect before the scene
 * changes, so RefreshData no longer reaches the map being left.
 */
#include "game/screens/GameSelect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/SaveNotice.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/level/GameRun.h"
#include "game/level/LevelAhead.h"
#include "game/screens/GoalRow.h"
#include "game/screens/MenuLayer.h"
#include "game/screens/ShopApple.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/ShopTiLi.h"
#include "game/screens/ShopZuanShi.h"
#include "game/ui/ModalDialog.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

// Static, so it outlasts a single map layer: gotoPos reads it on the map built next and clears it
// when the glide ends.
bool GameSelect::isNext = false;
// Reset when a map is built, not when its dialog closes, so a booster bought for one level still
// counts if the player picks another level on the same map.
bool GameSelect::isBuyReady[BOOSTER_COUNT] = {};
GameSelect* GameSelect::gameSelect = nullptr;

namespace {

constexpr float LEVEL_FADE = 0.5f;
constexpr float MENU_FADE = 1.0f;
// Heights within the map layer: shops opened from the bar share its height of 10 and lie below the
// dialog at 20, while the booster offer (21) and the lives shop (22) are opened from the dialog
// and must cover it.
constexpr int BAR_Z = 10;
constexpr int DIALOG_Z = 20;
constexpr int SHOP_Z = 10;
constexpr int OFFER_Z = 21;
constexpr int DIALOG_SHOP_Z = 22;
constexpr int NUMBER_STYLE = 3;
// A finger that travels further than this while on a level button scrolls the map instead.
constexpr float TAP_SLOP = 12.0f;
constexpr const char* STAR_IMAGE = "effe/star.png";
constexpr const char* EMPTY_STAR_IMAGE = "ui/star_off.png";
constexpr float STAR_SIZE = 30.0f;
constexpr const char* CURRENT_RING_IMAGE = "circle.png";
constexpr float CURRENT_RING_GROWTH = 1.45f;
// Where the pre-level dialog shows the level's goals: between the boosters and the cost of a try.
const engine::Vec2 PRE_LEVEL_GOALS{270.0f, 420.0f};

} // namespace

GameSelect* GameSelect::create() {
    return engine::createAutoreleased<GameSelect>();
}

engine::Scene* GameSelect::createScene() {
    return SceneKit::sceneWith<GameSelect>(&gameSelect);
}

GameSelect::~GameSelect() {
    // A newer map may already have taken the pointer, and freeing the old one must not clear it.
    if (gameSelect == this) {
        gameSelect = nullptr;
    }
    // Both nodes ahead were retained by workAhead and have no parent, so this layer owes the
    // release. A dialog given out by takeDialogAhead has been set to null there and is not
    // released twice.
    if (_dialogAhead) {
        _dialogAhead->release();
    }
    if (_goalIconsAhead) {
        _goalIconsAhead->release();
    }
}

bool GameSelect::init() {
    if (!Layer::init()) {
        return false;
    }
    initData();
    initView();
    // initView reports no result; it returns early with one of these still null when a layout
    // fails to load, and here that becomes a failed init. Nothing has been registered or scheduled
    // by then except the glide.
    if (!rootLayout || !topBar) {
        return false;
    }
    registerBreak();
    registerTouch();
    scheduleUpdate();
    return true;
}

void GameSelect::initData() {
    rootLayout = nullptr;
    topBar = nullptr;
    twoView = nullptr;
    scrollSpeed = 0;
    lives.setCountdown(10);
    for (bool& bought : isBuyReady) {
        bought = false;
    }
    // Opens the first level on each visit. It has to precede initView, which gives listeners to
    // open levels alone: with a fresh save no button would respond otherwise.
    GameData::getInstance()->saveLevelOpen(0);
    initGetLifeTime();
}

void GameSelect::initView() {
    GameData* data = GameData::getInstance();
    rootLayout = engine::LayoutReader::load(LayoutTags::Map::FILE);
    if (!rootLayout) {
        return;
    }
    addChild(rootLayout, 0);
    for (int level = 0; level < LayoutTags::Map::LEVEL_COUNT; ++level) {
        auto* button =
            dynamic_cast<engine::Widget*>(rootLayout->getChildByTag(LayoutTags::Map::levelButton(level)));
        if (!button) {
            continue;
        }
        // A closed level is dimmed and skipped before the listener, so a tap on it does nothing,
        // and it shows neither stars nor number.
        if (!data->getLevelOpen(level)) {
            button->setBright(false);
            continue;
        }
        button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            touchEvent(sender, static_cast<int>(type));
        });
        paintStar(button, data->getLevelRate(level));
        const engine::Size size = button->getContentSize();
        if (engine::LabelAtlas* number = NodeTool::createLabelAtlas(
                level + 1, engine::Vec2(size.width / 2, size.height / 2), NUMBER_STYLE)) {
            number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            number->setScale(0.8f);
            button->addChild(number, 1);
        }
    }

    markCurrentLevel();

    topBar = engine::LayoutReader::load(LayoutTags::MapBar::FILE);
    if (!topBar) {
        return;
    }
    addChild(topBar, BAR_Z);
    for (int tag : {LayoutTags::MapBar::MENU, LayoutTags::MapBar::LIFE_SHOP, LayoutTags::MapBar::APPLE_SHOP,
                    LayoutTags::MapBar::DIAMOND_SHOP}) {
        if (auto* button = dynamic_cast<engine::Widget*>(topBar->getChildByTag(tag))) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
    }
    NodeTool::RefreshTextBMFontNum(topBar, LayoutTags::MapBar::LIVES, data->getLifeNum());
    if (auto* countdown = dynamic_cast<engine::Text*>(topBar->getChildByTag(LayoutTags::MapBar::COUNTDOWN))) {
        countdown->setString(LifeClock::FULL);
    }
    RefreshLifeData();
    NodeTool::RefreshTextBMFontNum(topBar, LayoutTags::MapBar::APPLES, data->getAppleNum());
    NodeTool::RefreshTextBMFontNum(topBar, LayoutTags::MapBar::DIAMONDS, data->getZuanShiNum());
    scheduleOnce([this](float dt) { gotoPos(dt); }, 0.5f, "gotoPos");
}

void GameSelect::paintStar(engine::Node* button, int stars) {
    if (!button) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Earned stars, then empty places for the stars still to earn, of the same size.
        const bool earned = i < stars;
        if (engine::Sprite* star = engine::Sprite::create(earned ? STAR_IMAGE : EMPTY_STAR_IMAGE)) {
            const float width = star->getContentSize().width;
            // An image 120 wide is scaled by 30 / 120 = 0.25, so both kinds of star come out 30
            // wide and sit edge to edge at x 0, 30 and 60. The fixed 0.3 avoids a division by zero
            // for an image without width.
            star->setScale(width > 0 ? STAR_SIZE / width : 0.3f);
            star->setPosition(30.0f * static_cast<float>(i), 0.0f);
            button->addChild(star, 2, earned ? STAR_TAG : EMPTY_STAR_TAG);
        }
    }
}

void GameSelect::markCurrentLevel() {
    GameData* data = GameData::getInstance();
    int current = 0;
    // Stops at the first closed level: with 0, 1 and 2 open and 3 closed the result is 2, even if
    // a later level were open. The bound is tested first, so no level past LAST_LEVEL is asked
    // for.
    while (current < LAST_LEVEL && data->getLevelOpen(current + 1)) {
        ++current;
    }
    engine::Node* button =
        rootLayout ? rootLayout->getChildByTag(LayoutTags::Map::levelButton(current)) : nullptr;
    engine::Sprite* ring = button ? engine::Sprite::create(CURRENT_RING_IMAGE) : nullptr;
    if (!ring) {
        return;
    }
    // A glowing ring behind the button of the furthest open level: where the player is.
    const engine::Size size = button->getContentSize();
    const float width = ring->getContentSize().width;
    // A button 80 wide and a ring image 232 wide give 80 * 1.45 / 232 = 0.5, so the ring stands
    // out around the button whatever the image's size.
    ring->setScale(width > 0 ? size.width * CURRENT_RING_GROWTH / width : 1.0f);
    ring->setPosition(size.width / 2, size.height / 2);
    button->addChild(ring, -1, CURRENT_TAG);
}

// The drag listener sits on the top bar, in front of the map's buttons, and lets every touch pass on:
// a drag scrolls the map wherever it starts, and a level button still sees its tap.
void GameSelect::registerTouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, topBar ? static_cast<engine::Node*>(topBar) : this);
}

bool GameSelect::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A drag during the glide would pull against the running move action, so the touch is refused
    // and its moves are not followed.
    if (isNext) {
        return false;
    }
    // Touching a coasting map stops it. lastTouch and _dragStart begin equal, so a tap without
    // movement measures a distance of 0 when touchEvent tells taps from drags.
    scrollSpeed = 0;
    lastTouch = touch->getLocation();
    _dragStart = lastTouch;
    return true;
}

void GameSelect::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    // Several moves within one frame add up here, and update spends the sum over the frames that
    // follow.
    scrollSpeed += location.y - lastTouch.y;
    lastTouch = location;
}

void GameSelect::update(float dt) {
    updateTime(dt);
    workAhead(dt);
    if (!rootLayout) {
        return;
    }
    if (scrollSpeed != 0) {
        // The speed loses a tenth each frame and the map moves by a tenth of what is left. From
        // 100 it becomes 90 and the map moves 9, then 81 and 8.1, so a drag of 100 carries the map
        // a little under 90 in all. Below 1 in either direction the speed drops to 0, which ends
        // the coasting and lets workAhead see the map as still.
        scrollSpeed -= scrollSpeed / 10;
        if (std::fabs(std::trunc(scrollSpeed)) < 1) {
            scrollSpeed = 0;
        }
        const float y = rootLayout->getPositionY() + scrollSpeed / 10;
        // The map may stand between LOWEST and 0. At either end it is pinned but the speed is
        // kept, so it still needs some frames to run down before the map counts as resting.
        if (y > 0) {
            rootLayout->setPosition(0, 0);
            return;
        }
        if (y < LOWEST) {
            rootLayout->setPosition(0, LOWEST);
            return;
        }
        rootLayout->setPosition(rootLayout->getPositionX(), y);
    }
    // Catches movement that does not come from scrollSpeed, such as the glide actions of gotoPos.
    const float y = rootLayout->getPositionY();
    if (y > 0) {
        rootLayout->setPositionY(0);
    } else if (y < LOWEST) {
        rootLayout->setPositionY(LOWEST);
    }
}

float GameSelect::getToPos(int level) {
    if (!rootLayout || level > LAST_LEVEL) {
        return 0;
    }
    engine::Node* button = rootLayout->getChildByTag(LayoutTags::Map::levelButton(level));
    if (!button) {
        return 0;
    }
    // How far the map must go down to bring the button to mid-screen: at height 1500 on a screen
    // 960 high, 1500 - 480 = 1020. The lowest levels give a negative value, which gotoPos raises
    // to 0 so the map's foot stays at the bottom of the screen.
    return button->getPositionY() - engine::Director::getInstance()->getVisibleSize().height / 2;
}

void GameSelect::gotoPos(float) {
    if (!rootLayout) {
        return;
    }
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    const float a = std::clamp(getToPos(GameRun::curlev), 0.0f, 3 * h);
    // The time works out as a / h seconds, one per screen height: 1440 on a 960 high screen takes
    // 1.5 seconds, and the clamp above limits the glide to 3.
    engine::FiniteTimeAction* toLevel = engine::MoveTo::create(a * 3 / (h * 3), engine::Vec2(0, -a));
    if (!isNext) {
        rootLayout->runAction(toLevel);
        return;
    }
    const int next = std::min(GameRun::curlev + 1, LAST_LEVEL);
    // The remaining way from the level just reached to the following one; a button lying lower
    // gives 0, as does the last level, where next equals curlev. The second move is slower, 5
    // seconds for three screen heights: 180 on a 960 high screen takes 180 * 5 / 2880, about 0.31
    // seconds.
    const float d = std::clamp(getToPos(next) - a, 0.0f, 3 * h);
    rootLayout->runAction(engine::Sequence::create({
        toLevel,
        engine::MoveBy::create(std::fabs(std::trunc(d)) * 5 / (h * 3), engine::Vec2(0, -d)),
        engine::CallFunc::create([this] {
            // Runs when the map has arrived. curlev must be raised before initTwoView reads it,
            // and on the last level it stays, so that level's own dialog opens again. The dialog
            // is scheduled so that it is not built inside the running action.
            isNext = false;
            if (GameRun::curlev <= LAST_LEVEL - 1) {
                ++GameRun::curlev;
            }
            scheduleOnce([this](float dt) { initTwoView(dt); }, 0.0f, "initTwoView");
        }),
    }));
}

void GameSelect::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag < 0) {
        return;
    }
    using namespace LayoutTags;
    if (tag == MapBar::MENU) {
        scheduleOnce(GameSelect::gotoMenu, 0.0f, "gotoMenu");
    } else if (tag == MapBar::LIFE_SHOP) {
        openShop(ShopTiLi::create(), SHOP_Z);
    } else if (tag == MapBar::APPLE_SHOP) {
        openShop(ShopApple::create(), SHOP_Z);
    } else if (tag == MapBar::DIAMOND_SHOP) {
        openShop(ShopZuanShi::create(), SHOP_Z);
    } else if (tag >= Map::FIRST_LEVEL && tag < Map::FIRST_LEVEL + Map::LEVEL_COUNT) {
        // A drag that began on the button scrolled the map; it does not open the level.
        if (lastTouch.distance(_dragStart) > TAP_SLOP || twoView) {
            return;
        }
        // Chosen before the dialog is scheduled, because initTwoView and gotoGame take the level
        // from curlev and are not passed it.
        GameRun::curlev = tag - Map::FIRST_LEVEL;
        scheduleOnce([this](float dt) { initTwoView(dt); }, 0.0f, "initTwoView");
    }
}

void GameSelect::workAhead(float dt) {
    // Called each frame, this does at most one job at a time, placed where a slow frame disturbs
    // no movement: with no dialog open it builds the next one, and with one open it prepares the
    // level that dialog shows.
    engine::Node* open = getChildByTag(DIALOG_TAG);
    const bool settled = !engine::Director::getInstance()->isInTransition() &&
                         (!open || open->getNumberOfRunningActions() == 0);
    const bool still =
        settled && !isNext && scrollSpeed == 0 && rootLayout && rootLayout->getNumberOfRunningActions() == 0;
    // A few frames of rest first: the frame a fade or a glide ends is drawn whole. The glide after a
    // won level ends in the next level's dialog, so that one is built during the glide.
    constexpr float SETTLE = 0.1f;
    // Rest must be unbroken, as one moving frame sets the count back to 0. At 60 frames a second,
    // 0.1 seconds is about six frames. _settledTime ignores the map's own movement, so it can grow
    // during a glide while _restTime cannot.
    _restTime = still ? _restTime + dt : 0;
    _settledTime = settled ? _settledTime + dt : 0;
    const bool gliding = isNext && _settledTime >= SETTLE;
    if (_restTime < SETTLE && !gliding) {
        return;
    }
    // Holds again after a dialog has been taken and closed, so a fresh one is built for the next
    // tap. A failure is remembered, or the same load would be tried again after each short rest.
    if (!open && !_dialogAhead && !_dialogAheadFailed) {
        _restTime = 0;
        _dialogAhead = ModalDialog::create(LayoutTags::PreLevel::FILE);
        if (!_dialogAhead) {
            _dialogAheadFailed = true; // the tap on a level says why
            return;
        }
        // The dialog has no parent yet, so without this reference it would be freed with the
        // frame's autorelease.
        _dialogAhead->retain();
        // The icons are made once and kept until the map goes, while the dialog is replaced after
        // each use.
        if (!_goalIconsAhead) {
            // Beside the dialog, where the renderer sees them in sight.
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            _goalIconsAhead = engine::Node::create();
            _goalIconsAhead->retain();
            for (const char* icon : GameRun::taskPath) {
                if (engine::Sprite* sprite = engine::Sprite::create(icon)) {
                    sprite->setPosition(visible.width / 2, visible.height / 2);
                    _goalIconsAhead->addChild(sprite);
                }
            }
        }
        schedule([this](float step) { loadAhead(step); }, 0.0f, "loadAhead");
    } else if (open && twoView && _levelAhead != GameRun::curlev && _restTime >= SETTLE) {
        _restTime = 0;
        // Remembered so that a level is not prepared again on each later rest; opening the dialog
        // of another level makes the two differ and prepares that one.
        _levelAhead = GameRun::curlev;
        LevelAhead::prepare(GameRun::curlev);
    }
}

void GameSelect::loadAhead(float) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    bool done = true;
    // Both nodes are offered in each step, even if the first is not finished. A null node counts
    // as finished, and the schedule ends in the step where neither has anything left to load.
    for (engine::Node* ahead : {static_cast<engine::Node*>(_dialogAhead), _goalIconsAhead}) {
        if (renderer && ahead && !renderer->loadAhead(ahead)) {
            done = false;
        }
    }
    if (done) {
        // The level file, which the dialog's goals read, on a frame of its own.
        readJson::readandCreat("data.json");
        unschedule("loadAhead");
    }
}

ModalDialog* GameSelect::takeDialogAhead() {
    ModalDialog* dialog = _dialogAhead;
    if (dialog) {
        _dialogAhead = nullptr;
        // Turns the map's own reference into one the frame's autorelease drops, so the caller must
        // give the dialog a parent before then. A null result means none was ready, and
        // initTwoView builds one on the spot.
        dialog->autorelease();
        unschedule("loadAhead"); // what is left loads as the dialog is drawn
    }
    return dialog;
}

void GameSelect::initTwoView(float) {
    // Two openings can be scheduled close together, and the second must not stack another dialog.
    // The tag is checked instead of twoView because removeTwoView clears twoView at once, while
    // the dialog may still be attached.
    if (getChildByTag(DIALOG_TAG)) {
        return;
    }
    ModalDialog* dialog = takeDialogAhead();
    if (!dialog) {
        dialog = ModalDialog::create(LayoutTags::PreLevel::FILE);
    }
    if (!dialog) {
        SaveNotice::showText(engine::Director::getInstance()->getRunningScene(),
                             "Level " + std::to_string(GameRun::curlev + 1) +
                                 " cannot be opened:\na file of the game is missing or broken.");
        return;
    }
    dialog->openIn(this, DIALOG_Z, DIALOG_TAG);
    dialog->setBackButton(LayoutTags::PreLevel::CLOSE);
    dialog->setFirstButton(LayoutTags::PreLevel::PLAY);
    // From here until removeTwoView clears it, a non-null twoView means the dialog is open: taps
    // on levels are ignored and RefreshData repaints the boosters.
    twoView = dialog->getLayout();
    NodeTool::RefreshTextBMFontNum(twoView, LayoutTags::PreLevel::LEVEL, GameRun::curlev + 1);
    GoalRow::addTo(twoView, GameRun::curlev, PRE_LEVEL_GOALS.x, PRE_LEVEL_GOALS.y);
    showBoosters();
    for (int tag :
         {LayoutTags::PreLevel::PLAY, LayoutTags::PreLevel::buyButton(0), LayoutTags::PreLevel::buyButton(1),
          LayoutTags::PreLevel::buyButton(2), LayoutTags::PreLevel::CLOSE}) {
        dialog->onButton(tag, [this](engine::Ref* sender, int type) { twoViewTouchEvent(sender, type); });
    }
}

void GameSelect::showBoosters() {
    for (int k = 0; k < 3 && twoView; ++k) {
        if (auto* shown =
                dynamic_cast<engine::Widget*>(twoView->getChildByTag(LayoutTags::PreLevel::shownImage(k)))) {
            // The picture merely shows whether the booster is bought, so it takes no touches; the
            // buy buttons have tags of their own.
            shown->setTouchEnabled(false);
            shown->setBright(isBuyReady[k]);
        }
    }
}

void GameSelect::twoViewTouchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag < 0) {
        return;
    }
    if (tag == LayoutTags::PreLevel::CLOSE) {
        // Put off to the scheduler, so the dialog is not removed from inside the callback of its
        // own button.
        scheduleOnce([this](float dt) { removeTwoView(dt); }, 0.0f, "removeTwoView");
    } else if (tag == LayoutTags::PreLevel::PLAY) {
        GameData* data = GameData::getInstance();
        if (data->getLifeNum() > 0) {
            // The life is spent by gotoGame, once the level stands.
            scheduleOnce(GameSelect::gotoGame, 0.0f, "gotoGame");
        } else {
            ShopTiLi* shop = ShopTiLi::create();
            if (shop) {
                shop->setReason(ShopLayer::NO_LIVES);
            }
            openShop(shop, DIALOG_SHOP_Z);
        }
    } else {
        // The same index k names the buy button, the flag and the offer. A booster already bought
        // is skipped, so its button opens no second offer.
        for (int k = 0; k < 3; ++k) {
            if (tag == LayoutTags::PreLevel::buyButton(k) && !isBuyReady[k]) {
                openShop(ShopBuyView::create(k), OFFER_Z);
            }
        }
    }
}

void GameSelect::openShop(ModalDialog* shop, int z) {
    // Callers pass the result of create straight in, so a shop that could not be built arrives as
    // null and simply does not open.
    if (shop) {
        shop->openIn(this, z);
    }
}

void GameSelect::removeTwoView(float) {
    if (engine::Node* dialog = getChildByTag(DIALOG_TAG)) {
        NodeTool::scaleSizeRemoveMySelf(dialog);
    }
    twoView = nullptr;
}

void GameSelect::RefreshData() {
    if (!gameSelect) {
        return;
    }
    gameSelect->RefreshLifeData();
    if (gameSelect->topBar) {
        GameData* data = GameData::getInstance();
        NodeTool::RefreshTextBMFontNum(gameSelect->topBar, LayoutTags::MapBar::APPLES, data->getAppleNum());
        NodeTool::RefreshTextBMFontNum(gameSelect->topBar, LayoutTags::MapBar::DIAMONDS,
                                       data->getZuanShiNum());
    }
    if (gameSelect->twoView) {
        gameSelect->showBoosters();
    }
}

void GameSelect::initGetLifeTime() {
    lives.initGetLifeTime();
}

void GameSelect::RefreshLifeData() {
    lives.RefreshLifeData(topBar);
}

void GameSelect::updateTime(float dt) {
    lives.updateTime(topBar, dt);
}

void GameSelect::gotoGame(float) {
    // Built before the life is taken and before anything on screen changes. Taking the life first
    // would charge the player for a level that cannot open.
    engine::Scene* next = GameRun::createScene();
    if (!next) {
        // The level cannot be built: no life is spent, the map stays, and says why.
        const std::string level = std::to_string(GameRun::curlev + 1);
        // Tells a level file that gave nothing from one that lacks just this level, which decides
        // the wording of both the log line and the notice.
        const bool noLevels = Scenes::scenelist.empty();
        engine::Log::message(
            noLevels
                ? "level " + level + " cannot open: data.json gave no levels (said above); staying on the map"
                : "level " + level + " is missing from data.json; staying on the map");
        SaveNotice::showText(engine::Director::getInstance()->getRunningScene(),
                             noLevels ? "The level file cannot be read.\nNo level can be played."
                                      : "Level " + level + " is missing from the level file.");
        return;
    }
    if (!GameData::getInstance()->spendLifeNum()) {
        // Another copy of the game spent the last life meanwhile: the lives shop, as with none.
        // The unused level scene goes with the frame's autorelease.
        if (gameSelect) {
            gameSelect->RefreshLifeData();
            gameSelect->openShop(ShopTiLi::create(), DIALOG_SHOP_Z);
        }
        return;
    }
    // Cleared before the change because the old map can stay alive through the fade, and
    // RefreshData must not repaint it by then.
    gameSelect = nullptr;
    SceneKit::changeScene(next, LEVEL_FADE);
}

void GameSelect::gotoMenu(float) {
    // The method is static and runs from the scheduler, so the map may already have been cleared
    // and is checked first.
    if (gameSelect) {
        gameSelect->RefreshLifeData();
    }
    gameSelect = nullptr;
    SceneKit::changeScene(MenuLayer::scene(), MENU_FADE);
}

void GameSelect::registerBreak() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    // With scene graph priority the order follows the drawing order, so a listener on a dialog
    // above the map hears the key before this one.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}
