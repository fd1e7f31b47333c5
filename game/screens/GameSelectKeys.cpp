#include <algorithm>

#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "game/app/HostCalls.h"
#include "game/audio/Audio.h"
#include "game/data/Campaign.h"
#include "game/data/GameData.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MenuLayer.h"

// The level map with the keyboard or a pad: the arrows and Tab walk the open levels (up and right to
// the next, down and left to the one before) and the map follows the highlight; Enter opens the
// highlighted level's dialog, as a tap on it would. Page Up, Page Down and the mouse wheel scroll the
// map; the back key asks before the game closes; M switches the music. While a dialog is open it
// takes the keys first.

namespace {

// The highlighted level's button grows by this much over its own scale.
constexpr float FOCUS_GROWTH = 1.2f;
// How far the map scrolls for a page and for a step of the wheel, in design units.
constexpr float PAGE_SCROLL = 720.0f;
constexpr float WHEEL_SCROLL = 120.0f;
// A highlighted button closer than this to the bottom of the screen, or to the top bar, is brought
// to the middle.
constexpr float BOTTOM_MARGIN = 90.0f;
constexpr float TOP_MARGIN = 240.0f;

} // namespace

void GameSelect::onKeyReleased(engine::KeyCode key, engine::Event*) {
    using engine::KeyCode;
    if (key == KeyCode::Music) {
        Audio::getInstance()->pause(!Audio::isNoMusic);
        return;
    }
    if (key == KeyCode::Back) {
        if (MenuLayer::isShowExit) {
            MenuLayer::exitViewOver(this);
        } else {
            HostCalls::callGameExit();
        }
        return;
    }
    if (isNext || !rootLayout) {
        return; // the map moves on to the next level by itself
    }
    switch (key) {
    case KeyCode::Up:
    case KeyCode::Right:
    case KeyCode::Tab:
        moveKeyFocus(1);
        break;
    case KeyCode::Down:
    case KeyCode::Left:
        moveKeyFocus(-1);
        break;
    case KeyCode::Select:
        if (keyFocus < 0) {
            moveKeyFocus(0);
        } else if (!twoView) {
            GameRun::curlev = keyFocus;
            scheduleOnce([this](float dt) { initTwoView(dt); }, 0.0f, "initTwoView");
        }
        break;
    case KeyCode::PageUp:
        scrollMapBy(-PAGE_SCROLL);
        break;
    case KeyCode::PageDown:
        scrollMapBy(PAGE_SCROLL);
        break;
    case KeyCode::ScrollUp:
        scrollMapBy(-WHEEL_SCROLL);
        break;
    case KeyCode::ScrollDown:
        scrollMapBy(WHEEL_SCROLL);
        break;
    default:
        break;
    }
}

void GameSelect::moveKeyFocus(int step) {
    GameData* data = GameData::getInstance();
    int level = keyFocus;
    if (level < 0) {
        // The first key shows the highlight on the level the map stands at.
        level = std::clamp(GameRun::curlev, 0, LAST_LEVEL);
        while (level > 0 && !data->getLevelOpen(level)) {
            --level;
        }
    } else {
        const int next = level + step;
        if (next < 0 || next > LAST_LEVEL || !data->getLevelOpen(next)) {
            return; // the ends of the open levels
        }
        level = next;
    }
    auto* button =
        dynamic_cast<engine::Widget*>(rootLayout->getChildByTag(LayoutTags::Map::levelButton(level)));
    if (!button) {
        return;
    }
    if (auto* old =
            keyFocus >= 0 ? rootLayout->getChildByTag(LayoutTags::Map::levelButton(keyFocus)) : nullptr) {
        old->setScale(_focusOwnScale);
    }
    keyFocus = level;
    _focusOwnScale = button->getScale();
    button->setScale(_focusOwnScale * FOCUS_GROWTH);
    // The map follows the highlight: a button near an edge of the screen comes to its middle.
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    const float onScreen = button->getPositionY() + rootLayout->getPositionY();
    if (onScreen < BOTTOM_MARGIN || onScreen > h - TOP_MARGIN) {
        scrollMapTo(h / 2 - button->getPositionY());
    }
}

void GameSelect::scrollMapBy(float dy) {
    scrollMapTo(rootLayout->getPositionY() + dy);
}

void GameSelect::scrollMapTo(float y) {
    // A key takes over from a glide or a drag still easing out.
    rootLayout->stopAllActions();
    scrollSpeed = 0;
    rootLayout->setPosition(0, std::clamp(y, LOWEST, 0.0f));
}
