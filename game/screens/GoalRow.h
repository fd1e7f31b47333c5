#pragma once

namespace engine {
class Node;
}

// A level's goals in one row, each goal's icon and the amount it asks ("x 20"), or the boss for a
// boss level: what the pre-level dialog shows before the player spends a life.
class GoalRow {
public:
    // Adds the row of level (0..74) to parent, centred at (x, y); nothing for a level the level file
    // lacks. The row is a node with tag TAG.
    static void addTo(engine::Node* parent, int level, float x, float y);
    static constexpr int TAG = 1300;
};
