#pragma once

#include <array>
#include <string>
#include <vector>

namespace bake {

// One level as the level file holds it: the board grid (row 0 at the bottom, cell codes 0..12),
// the colours the board deals, the moves, four goal slots of (kind, need) and the star scores.
struct Level {
    std::string name;
    int id = 0;
    int row = 0;
    int col = 0;
    int colorType = 0;
    bool isBoss = false;
    int stepNum = 0;
    std::vector<std::vector<int>> zhenxing;
    std::array<std::array<int, 2>, 4> taskdata{};
    std::array<int, 3> starNumdata{};
};

// The 75 levels of the first level file, id 0 first; the same every time.
std::vector<Level> designLevels();

// Why a level breaks the rules the board and the goals rely on, or "" when it keeps them.
std::string levelProblem(const Level& level);

// Writes "data.json" under root; false after printing the first level that breaks a rule.
bool bakeLevels(const std::string& root);

} // namespace bake
