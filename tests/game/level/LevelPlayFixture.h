/*
 * Brings a small level of the test's own to the moment it takes input, then lets the test send
 * keys and wait for the board to come to rest. readyLevel comes first, and the level it returns is
 * the one the other helpers inspect. Waiting is counted in frames up to a limit, so a level that
 * hangs yields null or false and does not block the run.
 */
#pragma once

#include "tests/game/board/BoardFixture.h"

#include "engine/core/EventDispatcher.h"
#include "game/ui/LayoutTags.h"

// A level of the test's own in the launched game, played until it takes input.
class LevelPlayFixture : public BoardFixture {
protected:
    GameRun* readyLevel(int rows = 6, int cols = 6, int colours = 4,
                        std::initializer_list<std::pair<int, int>> goals = {{1, 30}}) {
        launch();
        addPlainLevel(rows, cols, colours, goals);
        GameRun* level = runLevel();
        for (int i = 0; level && !level->board().isReady && i < 20 * 60; ++i) {
            frames(1);
        }
        return level && level->board().isReady ? level : nullptr;
    }
    void key(engine::KeyCode code) {
        engine::Director::getInstance()->getEventDispatcher()->queueKeyReleased(code);
        frames(1);
    }
    // Frames until no piece moves and nothing is owed; false past limit.
    bool settle(GameRun* level, int limit = 20 * 60) {
        for (int i = 0; i < limit; ++i) {
            bool moving = level->board().needRefill;
            for (int c = 0; c < level->board().rowNum * level->board().colNum && !moving; ++c) {
                moving =
                    level->board().matrix[c] && level->board().matrix[c]->getNumberOfRunningActions() > 0;
            }
            // Still pieces alone are not enough: a refill may be due between two falls, so an owed
            // refill counts as movement and the board must accept touches too.
            if (!moving && level->board().canTouch) {
                frames(1);
                return true;
            }
            frames(1);
        }
        return false;
    }
    bool pauseMenuShows(GameRun* level) { return level->pauseScene && running() == level->pauseScene; }
};
