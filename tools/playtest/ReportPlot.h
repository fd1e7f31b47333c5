#pragma once

#include <string>
#include <vector>

#include "tools/playtest/DifficultyReport.h"

namespace playtest {

// difficulty.png: the win rate of every level as a bar, the chapters shaded and named, the boss
// levels in their own colour with a mark above, and the lines the curve keeps to (5, 25, 40, 90 %).
class ReportPlot {
public:
    static bool write(const std::vector<LevelFigures>& levels, const std::string& path, std::string& error);
};

} // namespace playtest
