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
    // Three-hit pieces that start the level worn down: (row, column, hits left), row 0 at the bottom.
    std::vector<std::array<int, 3>> worn;
    // Where the level was written: its source file and the line of its "level" header.
    std::string file;
    int line = 0;
};

// Why a level breaks the rules the board and the goals rely on, or "" when it keeps them.
std::string levelProblem(const Level& level);

// The levels of the levels folder, level 1 first; empty when any of them has a problem.
std::vector<Level> designLevels();

// The level file's text for levels, in their order.
std::string levelJson(const std::vector<Level>& levels);

// Reads every level source of the levels folder and writes "data.json" under root; false after
// printing each problem with its file and line.
bool bakeLevels(const std::string& root);

} // namespace bake
