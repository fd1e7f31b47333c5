#pragma once

#include "engine/scene/Event.h"

namespace engine {
class Node;
} // namespace engine
class GameRun;

// The level played with the keyboard or a game pad: a cursor over the board that picks a piece and
// swaps it towards a neighbour, P or the back key for the pause menu, M for the music, and the pause
// menu when the window loses the focus. The cursor's picks and swaps are touches at the cells'
// centres, queued as a finger's would be, so that the same rules decide them.
class LevelKeys {
public:
    explicit LevelKeys(GameRun& level) : run(level) {}

    // Listens to the keys of the level's layer.
    void registerKeys();
    void onLevelKey(engine::KeyCode key);

    // The cursor over the board (null until an arrow is pressed), its cell, and whether it holds a
    // piece down, as a finger would.
    engine::Node* keyCursor = nullptr;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorHolds = false;

private:
    GameRun& run;
};
