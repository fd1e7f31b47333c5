#include "game/level/GameRun.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/audio/Audio.h"
#include "game/board/SushiSprite.h"
#include "game/level/Teach.h"

// The level played with the keyboard or a game pad: a cursor over the board that picks a piece and
// swaps it towards a neighbour, P or the back key for the pause menu, M for the music, and the pause
// menu when the window loses the focus. The cursor's picks and swaps are touches at the cells'
// centres, queued as a finger's would be, so that the same rules decide them.

namespace {

constexpr int CURSOR_Z = 6;
// The cursor is a frame round the cell, dark outside and white inside so that it shows on light and
// dark tiles alike, with a gold band inside it while it holds a piece.
constexpr float FRAME_WIDTH = 3.0f;
constexpr int HOLDING_TAG = 1;

// Four bars of colour framing a w x h box, inset from its edges.
engine::Node* frameOf(const engine::Color4B& colour, float w, float h, float inset) {
    engine::Node* frame = engine::Node::create();
    const float side = w - 2 * inset;
    const float tall = h - 2 * inset;
    const struct {
        float x, y, w, h;
    } bars[] = {
        {inset, inset, side, FRAME_WIDTH},
        {inset, h - inset - FRAME_WIDTH, side, FRAME_WIDTH},
        {inset, inset + FRAME_WIDTH, FRAME_WIDTH, tall - 2 * FRAME_WIDTH},
        {w - inset - FRAME_WIDTH, inset + FRAME_WIDTH, FRAME_WIDTH, tall - 2 * FRAME_WIDTH},
    };
    for (const auto& bar : bars) {
        engine::LayerColor* piece = engine::LayerColor::create(colour, bar.w, bar.h);
        piece->setPosition(bar.x, bar.y);
        frame->addChild(piece);
    }
    return frame;
}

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
    // Nor while the level is not the scene on screen (a fade to or from it, an overlay over it): a
    // pause menu pushed then would outlive the level it belongs to.
    engine::Director* director = engine::Director::getInstance();
    const bool canPause = _board.isReady && !isLevelOver && !Teach::teaching && !director->isInTransition() &&
                          director->getRunningScene() == getScene();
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
    if (key == KeyCode::Pause || key == KeyCode::Back) {
        if (canPause) {
            stopView();
        }
        return;
    }
    const bool arrow =
        key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right;
    if ((!arrow && key != KeyCode::Select) || _board.rowNum <= 0 || _board.colNum <= 0) {
        return;
    }
    if (!keyCursor) {
        // The first key shows the cursor in the middle of the board; it moves from the next one on.
        const float w = SushiSprite::getContentWidth();
        const float h = SushiSprite::getContentHeigt();
        keyCursor = frameOf(engine::Color4B{70, 40, 15, 255}, w, h, 0);
        keyCursor->addChild(frameOf(engine::Color4B{255, 255, 255, 255}, w, h, FRAME_WIDTH));
        engine::Node* holding = frameOf(engine::Color4B{255, 196, 0, 255}, w, h, 2 * FRAME_WIDTH);
        keyCursor->addChild(holding, 0, HOLDING_TAG);
        addChild(keyCursor, CURSOR_Z);
        cursorRow = _board.rowNum / 2;
        cursorCol = _board.colNum / 2;
    } else if (arrow) {
        const int row = cursorRow + (key == KeyCode::Up ? 1 : key == KeyCode::Down ? -1 : 0);
        const int col = cursorCol + (key == KeyCode::Right ? 1 : key == KeyCode::Left ? -1 : 0);
        if (row >= 0 && row < _board.rowNum && col >= 0 && col < _board.colNum) {
            if (cursorHolds) {
                // Holding a piece, an arrow drags it into the neighbour and lets go.
                const engine::Vec2 to = _board.positionOfItem(row, col);
                queueTouch(engine::TouchPhase::Moved, to);
                queueTouch(engine::TouchPhase::Ended, to);
                cursorHolds = false;
            }
            cursorRow = row;
            cursorCol = col;
        }
    } else if (cursorHolds) {
        queueTouch(engine::TouchPhase::Ended, _board.positionOfItem(cursorRow, cursorCol));
        cursorHolds = false;
    } else {
        queueTouch(engine::TouchPhase::Began, _board.positionOfItem(cursorRow, cursorCol));
        cursorHolds = true;
    }
    const engine::Vec2 centre = _board.positionOfItem(cursorRow, cursorCol);
    keyCursor->setPosition(centre.x - SushiSprite::getContentWidth() / 2,
                           centre.y - SushiSprite::getContentHeigt() / 2);
    if (engine::Node* holding = keyCursor->getChildByTag(HOLDING_TAG)) {
        holding->setVisible(cursorHolds);
    }
}
