#include "tools/playtest/CampaignBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "game/level/GameRun.h"
#include "game/data/GameData.h"
#include "game/screens/FailView.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MenuLayer.h"
#include "game/screens/ShopTiLi.h"
#include "game/screens/Total.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/ModalDialog.h"
#include "tools/playtest/PlaytestSession.h"

namespace playtest {
namespace {

// Frames a screen is given to settle (pop-ins, the map's glide) before the bot touches it.
constexpr int kSettleFrames = 40;
// The band of the screen below the top bar where the bot taps a level button; outside it, it drags
// the map first.
constexpr float kTapBottom = 60.0f;
constexpr float kTapTop = 800.0f;

void queueTouch(engine::TouchPhase phase, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

template <class T> T* topLayer() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) {
        return nullptr;
    }
    T* found = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            found = layer;
        }
    }
    return found;
}

int highestOpenLevel() {
    int level = 0;
    for (int i = 0; i < GameData::LEVEL_NUM; ++i) {
        if (GameData::getInstance()->getLevelOpen(i)) {
            level = i;
        }
    }
    return level;
}

} // namespace

CampaignBot::CampaignBot(PlaytestSession& session, std::uint64_t seed, int levelsToWin)
    : _session(session), _seed(seed), _levelsToWin(levelsToWin) {}

void CampaignBot::fail(const std::string& what) {
    _failure = what;
    _phase = Phase::Done;
}

void CampaignBot::enter(Phase phase) {
    _phase = phase;
    _framesInPhase = 0;
}

bool CampaignBot::tapButton(engine::Node* layout, int tag) {
    engine::Node* button = layout ? layout->getChildByTag(tag) : nullptr;
    if (!button || !button->isVisible()) {
        return false;
    }
    // A player taps a dialog once it stands still: while it scales in, its buttons are not yet where
    // they will be, and the tap could land on a neighbour. (Screens that are no dialog are tapped at
    // once, whatever runs on them.)
    bool moving = false;
    for (engine::Node* node = button->getParent(); node; node = node->getParent()) {
        moving = moving || node->getNumberOfRunningActions() > 0;
        if (dynamic_cast<ModalDialog*>(node)) {
            if (moving) {
                return false;
            }
            break;
        }
    }
    _tapAt = button->getParent()->convertToWorldSpace(button->getPosition());
    queueTap();
    return true;
}

void CampaignBot::queueTap() {
    queueTouch(engine::TouchPhase::Began, _tapAt);
    _tapFrames = 1;
}

void CampaignBot::report(const char* outcome) {
    std::printf("level %d attempt %d: %s", _level + 1, _attempts, outcome);
    if (std::string(outcome) == "won") {
        std::printf(" score %d stars %d", _lastScore, _lastStars);
    }
    std::printf(", lives left %d\n", GameData::getInstance()->getLifeNum());
    std::fflush(stdout);
}

bool CampaignBot::afterFrame() {
    if (_phase == Phase::Done) {
        return false;
    }
    if (_tapFrames > 0 && --_tapFrames == 0) {
        queueTouch(engine::TouchPhase::Ended, _tapAt);
        return true;
    }
    ++_framesInPhase;
    if (_phase != Phase::Level && _framesInPhase > kScreenLimitFrames) {
        static const char* const names[] = {"menu",       "map",           "pre-level dialog", "level",
                                            "won screen", "failed screen", "life shop"};
        fail(std::string("the ") + names[static_cast<int>(_phase)] + " did not appear within 30 s");
        return false;
    }

    switch (_phase) {
    case Phase::Menu: {
        MenuLayer* menu = topLayer<MenuLayer>();
        engine::Node* buttons =
            menu && menu->sceneRoot ? menu->sceneRoot->getChildByTag(LayoutTags::MenuScene::MENU) : nullptr;
        if (buttons && buttons->isVisible() &&
            tapButton(engine::SceneReader::getLayoutComponent(buttons), LayoutTags::Menu::START)) {
            enter(Phase::Map);
        }
        break;
    }
    case Phase::Map:
        onMap();
        break;
    case Phase::Dialog: {
        GameSelect* map = topLayer<GameSelect>();
        if (map && !map->twoView && _framesInPhase > kSettleFrames) {
            enter(Phase::Map); // the dialog closed
            break;
        }
        if (!map || !map->twoView || _framesInPhase < kSettleFrames) {
            break;
        }
        if (openLifeShop(map->twoView, LayoutTags::PreLevel::PLAY)) {
            break; // with no life the play button opens the life shop
        }
        if (GameData::getInstance()->getLifeNum() < 1) {
            // No life: come back later, when the lives have come back.
            _session.advanceClock(static_cast<std::int64_t>(GameData::getInstance()->getMaxLife()) * 600);
            if (tapButton(map->twoView, LayoutTags::PreLevel::CLOSE)) {
                _awayForLives = true;
                enter(Phase::Map);
            }
            break;
        }
        _level = GameRun::curlev;
        if (tapButton(map->twoView, LayoutTags::PreLevel::PLAY)) {
            ++_attempts;
            _bot.reset();
            enter(Phase::Level);
        }
        break;
    }
    case Phase::Level: {
        GameRun* run = GameRun::gameRun;
        if (!_bot) {
            engine::Director* director = engine::Director::getInstance();
            if (run && director->getRunningScene() == run->getScene() && !director->isInTransition()) {
                _bot =
                    std::make_unique<PlaytestBot>(_seed + static_cast<std::uint64_t>(_attempts * 7919), 200);
            } else if (_framesInPhase > kScreenLimitFrames) {
                fail("the level did not appear within 30 s");
            }
            break;
        }
        const PlaytestBot::Outcome outcome = _bot->afterFrame();
        if (outcome == PlaytestBot::Outcome::Failed) {
            fail("level " + std::to_string(_level + 1) + ": " + _bot->failure());
        } else if (outcome == PlaytestBot::Outcome::Won) {
            _lastScore = _bot->score();
            _lastStars = _bot->stars();
            enter(Phase::Won);
        } else if (outcome == PlaytestBot::Outcome::Lost) {
            _lossReported = false;
            enter(Phase::Lost);
        } else if (outcome != PlaytestBot::Outcome::Playing) {
            fail("level " + std::to_string(_level + 1) + " stopped before its end");
        }
        break;
    }
    case Phase::Won: {
        Total* total = topLayer<Total>();
        if (!total || _framesInPhase < kSettleFrames) {
            break;
        }
        report("won");
        ++_won;
        _attempts = 0;
        if (_won >= _levelsToWin) {
            _phase = Phase::Done;
            return false;
        }
        if (tapButton(total->rootLayout, LayoutTags::Win::CONTINUE)) {
            enter(Phase::Map);
        }
        break;
    }
    case Phase::Lost: {
        FailView* failed = topLayer<FailView>();
        if (!failed || _framesInPhase < kSettleFrames) {
            break;
        }
        if (!_lossReported) {
            report("lost");
            _lossReported = true;
        }
        if (_attempts >= kAttemptsPerLevel) {
            fail("level " + std::to_string(_level + 1) + " was lost " + std::to_string(_attempts) + " times");
            break;
        }
        if (openLifeShop(failed->rootLayout, LayoutTags::Lose::LIFE_SHOP)) {
            break;
        }
        if (GameData::getInstance()->getLifeNum() >= 1) {
            if (tapButton(failed->rootLayout, LayoutTags::Lose::RETRY)) {
                ++_attempts;
                _bot.reset();
                enter(Phase::Level);
            }
        } else {
            // No life left: the lives come back while the player is away; the map counts them in.
            _session.advanceClock(static_cast<std::int64_t>(GameData::getInstance()->getMaxLife()) * 600);
            if (tapButton(failed->rootLayout, LayoutTags::Lose::MAP)) {
                enter(Phase::Map);
            }
        }
        break;
    }
    case Phase::LifeShop:
        onLifeShop();
        break;
    case Phase::Done:
        break;
    }
    return _phase != Phase::Done;
}

bool CampaignBot::openLifeShop(engine::Node* layout, int tag) {
    GameData* data = GameData::getInstance();
    if (data->getLifeNum() >= 1 || data->getZuanShiNum() < LIFE_SHOP_ONE_LIFE.price ||
        !tapButton(layout, tag)) {
        return false;
    }
    _afterShop = _phase;
    enter(Phase::LifeShop);
    return true;
}

void CampaignBot::onLifeShop() {
    if (_framesInPhase < kSettleFrames) {
        return;
    }
    if (!ShopTiLi::pNode) {
        // Closed: back to the screen beneath, which now finds a life.
        const Phase back = _afterShop;
        enter(back);
        _framesInPhase = kSettleFrames;
        return;
    }
    if (_framesInPhase % kSettleFrames != 0) {
        return; // one tap per settle, so the shop's answers show between them
    }
    if (GameData::getInstance()->getLifeNum() < 1) {
        if (tapButton(ShopTiLi::pNode, LayoutTags::LifeShop::ONE_LIFE)) {
            ++_livesBought;
            std::printf("bought a life for %d diamonds\n", LIFE_SHOP_ONE_LIFE.price);
            std::fflush(stdout);
        }
    } else {
        tapButton(ShopTiLi::pNode, LayoutTags::Shop::CLOSE);
    }
}

void CampaignBot::onMap() {
    GameSelect* map = topLayer<GameSelect>();
    if (!map || !map->rootLayout || _framesInPhase < 2) {
        return; // a closing dialog goes one frame after its button
    }
    if (map->twoView) {
        enter(Phase::Dialog);
        return;
    }
    if (map->getChildByTag(GameSelect::DIALOG_TAG)) {
        return; // a dialog on its way out
    }
    // After a win the map glides on and opens the next dialog by itself, on the frame after the glide.
    if (GameSelect::isNext || map->rootLayout->getNumberOfRunningActions() > 0 || map->scrollSpeed != 0) {
        _mapStillFrames = 0;
        return;
    }
    if (++_mapStillFrames < 3 || _framesInPhase < kSettleFrames) {
        return;
    }
    if (_awayForLives) {
        // Back to the menu and in again: the new map counts in the lives that came back meanwhile.
        if (tapButton(map->topBar, LayoutTags::MapBar::MENU)) {
            _awayForLives = false;
            enter(Phase::Menu);
        }
        return;
    }
    const int level = highestOpenLevel();
    engine::Node* button = map->rootLayout->getChildByTag(LayoutTags::Map::levelButton(level));
    if (!button) {
        fail("the map has no button for level " + std::to_string(level + 1));
        return;
    }
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    if (at.y >= kTapBottom && at.y <= kTapTop) {
        tapButton(map->rootLayout, LayoutTags::Map::levelButton(level));
        _framesInPhase = 0; // the dialog opens on the next frame
        return;
    }
    // Out of reach: a drag brings the button towards the middle of the screen.
    const float wanted = 480.0f - at.y;
    const float stroke = wanted > 0 ? std::min(wanted / 0.9f, 600.0f) : std::max(wanted / 0.9f, -600.0f);
    const engine::Vec2 from(270.0f, stroke > 0 ? 180.0f : 780.0f);
    queueTouch(engine::TouchPhase::Began, from);
    queueTouch(engine::TouchPhase::Moved, from + engine::Vec2(0, stroke));
    _tapAt = from + engine::Vec2(0, stroke);
    _tapFrames = 1;
    _framesInPhase = kSettleFrames / 2;
}

} // namespace playtest
