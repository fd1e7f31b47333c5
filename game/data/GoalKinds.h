#pragma once

// Goal kinds of the level file's "taskdata": kinds 1..5 collect pieces of colour kind - 1, kind 6
// wears three-hit pieces down to nothing, kind 7 clears soil and kind 8 clears stars. Kind 0 marks
// an empty slot.
enum GoalKind {
    NO_GOAL = 0,
    FIRST_COLOUR_GOAL = 1,
    LAST_COLOUR_GOAL = 5,
    THREE_HIT_GOAL = 6,
    SOIL_GOAL = 7,
    STAR_GOAL = 8,
};

constexpr int LAST_GOAL_KIND = STAR_GOAL;
// Goal slots of a level.
constexpr int GOAL_SLOTS = 4;

constexpr bool isColourGoal(int kind) {
    return kind >= FIRST_COLOUR_GOAL && kind <= LAST_COLOUR_GOAL;
}

// The colour (piece type) that a colour goal collects.
constexpr int goalColour(int kind) {
    return kind - FIRST_COLOUR_GOAL;
}

// The colour goal that collects the pieces of colour.
constexpr int colourGoal(int colour) {
    return colour + FIRST_COLOUR_GOAL;
}

// The goal's short name in reports: "colour1".."colour5", "three-hit", "soil", "star".
inline const char* goalName(int kind) {
    static const char* const names[LAST_GOAL_KIND + 1] = {
        "", "colour1", "colour2", "colour3", "colour4", "colour5", "three-hit", "soil", "star"};
    return kind >= FIRST_COLOUR_GOAL && kind <= LAST_GOAL_KIND ? names[kind] : nullptr;
}
