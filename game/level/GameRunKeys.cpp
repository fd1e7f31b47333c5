#include "game/board/GameRun.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/audio/Audio.h"
#include "game/board/SushiSprite.h"
#include "game/level/Teach.h"

// The level played with the keyboard or a game pad: a cursor over the board that picks a piece and
// swaps it towards a neighbour, P for the pause menu, M for the music, and the pause menu when the
// window loses the focus. The cursor's picks and swaps are touches at the cells' centres, queued as a
// finger's would be, so that the same rules decide them.

namespace {

constexpr int CURSOR_Z = 6;
constexpr std::uint8_t CURSOR_OPACITY = 100;
constexpr std::uint8_t HOLDING_OPACITY = 170;

void queueTouch(engine::TouchPhase phase, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

} // namespace

void GameRun::registerKeys() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onLevelKey(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void GameRun::onLevelKey(engine::KeyCode key) {
    using engine::KeyCode;
    if (key == KeyCode::Music) {
        Audio::getInstance()->pause(!Audio::isNoMusic);
        return;
    }
    // The pause key and a lost focus open the pause menu as its button does, and so not while a
    // lesson shows, whose overlay keeps the panel to its one button.
    const bool canPause = isReady && !isLevelOver && !Teach::teaching;
    if (key == KeyCode::FocusLost) {
        // Away from the game: the level stops under its pause menu, and so does the music.
        Audio::getInstance()->holdMusic(true);
        if (canPause) {
            stopView();
        }
        return;
    }
    if (key == KeyCode::FocusGained) {
        Audio::getInstance()->holdMusic(false);
        return;
    }
    if (key == KeyCode::Pause) {
        if (canPause) {
            stopView();
        }
        return;
    }
    const bool arrow =
        key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right;
    if ((!arrow && key != KeyCode::Select) || rowNum <= 0 || colNum <= 0) {
        return;
    }
    if (!keyCursor) {
        // The first key shows the cursor in the middle of the board; it moves from the next one on.
        keyCursor =
            engine::LayerColor::create(engine::Color4B{255, 255, 255, CURSOR_OPACITY},
                                       SushiSprite::getContentWidth(), SushiSprite::getContentHeigt());
        addChild(keyCursor, CURSOR_Z);
        cursorRow = rowNum / 2;
        cursorCol = colNum / 2;
    } else if (arrow) {
        const int row = cursorRow + (key == KeyCode::Up ? 1 : key == KeyCode::Down ? -1 : 0);
        const int col = cursorCol + (key == KeyCode::Right ? 1 : key == KeyCode::Left ? -1 : 0);
        if (row >= 0 && row < rowNum && col >= 0 && col < colNum) {
            if (cursorHolds) {
                // Holding a piece, an arrow drags it into the neighbour and lets go.
                const engine::Vec2 to = positionOfItem(row, col);
                queueTouch(engine::TouchPhase::Moved, to);
                queueTouch(engine::TouchPhase::Ended, to);
                cursorHolds = false;
            }
            cursorRow = row;
            cursorCol = col;
        }
    } else if (cursorHolds) {
        queueTouch(engine::TouchPhase::Ended, positionOfItem(cursorRow, cursorCol));
        cursorHolds = false;
    } else {
        queueTouch(engine::TouchPhase::Began, positionOfItem(cursorRow, cursorCol));
        cursorHolds = true;
    }
    const engine::Vec2 centre = positionOfItem(cursorRow, cursorCol);
    keyCursor->setPosition(centre.x - SushiSprite::getContentWidth() / 2,
                           centre.y - SushiSprite::getContentHeigt() / 2);
    keyCursor->setOpacity(cursorHolds ? HOLDING_OPACITY : CURSOR_OPACITY);
}
