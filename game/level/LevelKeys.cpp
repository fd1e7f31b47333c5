#include "game/level/LevelKeys.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/audio/Audio.h"
#include "game/board/SushiSprite.h"
#include "game/level/GameRun.h"
#include "game/level/Teach.h"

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

void LevelKeys::registerKeys() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onLevelKey(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  &run);
}

void LevelKeys::onLevelKey(engine::KeyCode key) {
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
    const bool canPause = run.board().isReady && !run.isLevelOver && !Teach::teaching &&
                          !director->isInTransition() && director->getRunningScene() == run.getScene();
    if (key == KeyCode::FocusLost) {
        // Away from the game: the level stops under its pause menu, and so does the music.
        Audio::getInstance()->holdMusic(true);
        if (canPause) {
            run.stopView();
        }
        return;
    }
    if (key == KeyCode::FocusGained) {
        Audio::getInstance()->holdMusic(false);
        return;
    }
    if (key == KeyCode::Pause || key == KeyCode::Back) {
        if (canPause) {
            run.stopView();
        }
        return;
    }
    const bool arrow =
        key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right;
    if ((!arrow && key != KeyCode::Select) || run.board().rowNum <= 0 || run.board().colNum <= 0) {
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
        run.addChild(keyCursor, CURSOR_Z);
        cursorRow = run.board().rowNum / 2;
        cursorCol = run.board().colNum / 2;
    } else if (arrow) {
        const int row = cursorRow + (key == KeyCode::Up ? 1 : key == KeyCode::Down ? -1 : 0);
        const int col = cursorCol + (key == KeyCode::Right ? 1 : key == KeyCode::Left ? -1 : 0);
        if (row >= 0 && row < run.board().rowNum && col >= 0 && col < run.board().colNum) {
            if (cursorHolds) {
                // Holding a piece, an arrow drags it into the neighbour and lets go.
                const engine::Vec2 to = run.board().positionOfItem(row, col);
                queueTouch(engine::TouchPhase::Moved, to);
                queueTouch(engine::TouchPhase::Ended, to);
                cursorHolds = false;
            }
            cursorRow = row;
            cursorCol = col;
        }
    } else if (cursorHolds) {
        queueTouch(engine::TouchPhase::Ended, run.board().positionOfItem(cursorRow, cursorCol));
        cursorHolds = false;
    } else {
        queueTouch(engine::TouchPhase::Began, run.board().positionOfItem(cursorRow, cursorCol));
        cursorHolds = true;
    }
    const engine::Vec2 centre = run.board().positionOfItem(cursorRow, cursorCol);
    keyCursor->setPosition(centre.x - SushiSprite::getContentWidth() / 2,
                           centre.y - SushiSprite::getContentHeigt() / 2);
    if (engine::Node* holding = keyCursor->getChildByTag(HOLDING_TAG)) {
        holding->setVisible(cursorHolds);
    }
}
