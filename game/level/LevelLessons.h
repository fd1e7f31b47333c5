#pragma once

#include "engine/base/Types.h"

class GameRun;

// The one-time lessons of the first levels: the first level's fixed board with its one guided swap,
// and one prop button on each of the next five levels, each lesson given until it is done once.
class LevelLessons {
public:
    explicit LevelLessons(GameRun& level) : run(level) {}

    // The first level's fixed board while its lesson is pending: five rows of six, the bottom row
    // first, each value a piece type + 1 (0 where the level has no playable cell).
    static const int zhenxinteach[5][6];

    // A lesson shows and decides the touches: whether one is showing, the lesson's answer to a touch
    // that begins, and whether it lets the pair of the touch swap.
    bool lessonHoldsTouches() const;
    bool lessonTouchBegan(const engine::Vec2& location);
    bool lessonAllowsSwap();
    // The level's lesson, if it has one left to show, once the goals are presented.
    void teachOFFAndON(float dt);
    // The first level's fixed piece of a cell, dropped in while its board lesson is pending, in
    // place of a random piece.
    void createTeachAndDropSushi(int row, int col);
    // The button of a button lesson was pressed: the lesson's gift of one prop (the spoon only to a
    // player without one), the lesson saved as done with its gift, and its overlay removed.
    void lessonButtonPressed(int tag);

private:
    GameRun& run;
};
