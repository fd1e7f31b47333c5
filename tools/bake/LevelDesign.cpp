#include "tools/bake/LevelBaker.h"

#include "game/data/BlockKinds.h"
#include "game/data/Campaign.h"
#include "game/data/GoalKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

// The first level file: five chapters of fifteen levels, each ending with a boss. The first
// chapter brings in one thing at a time (the lessons of levels 1 to 6, then soil, multiplier floors,
// three-hit pieces, ice, stars and frames); the later chapters mix them on larger boards. Holes and
// immovable blocks are kept at the foot of their columns, so that every playable cell above them
// is refilled from the top of its column.
namespace bake {

namespace {

// The tuning of each level, measured with the bot's difficulty report at its default strength: moves
// added to (or taken from) the level's plan, and the score of three stars (0 keeps the plan's).
// The curve they give: level 1 nearly always won, each chapter a little harder than the last and
// harder towards its boss, a breather every third level, an easier level after every boss.
// How they were found: the report was run with 40 moves more on every level, and each level's moves
// were set to the fewest with which the wanted share of its seeds had met the goals (a game plays
// the same swaps whatever its move limit, up to the limit); a boss level, whose hero may still win
// with shots in flight after the last move, was tried at a few move counts instead. The three-star
// score is the one that about a third of the wins reach, with the first and second stars at a half and
// three quarters of it.
// clang-format off
constexpr int kMoveShift[LEVEL_COUNT] = {
    -7, -6, -7, -13, -14, -13, -16, -14, 61, -20, -4, -15, -12, 33, -22,
    -8, -16, 60, -19, -9, -9, -8, -10, 46, -23, -12, -7, -13, -4, -22,
    -8, -14, 44, -21, -16, -11, -15, -12, 45, -23, -9, -15, -8, -12, -19,
    -11, -3, 43, -12, -17, -7, 24, -14, 31, -15, -12, -9, -15, -2, -19,
    -10, -19, 30, 5, -18, -14, -14, -8, 22, -21, -14, -17, -16, -19, -19,
};
constexpr int kThirdStar[LEVEL_COUNT] = {
    500, 740, 740, 680, 680, 810, 660, 580, 6120, 1130, 570, 960, 550, 3050, 1320,
    590, 800, 6630, 1080, 690, 1010, 1370, 630, 5780, 790, 450, 1270, 530, 1170, 1130,
    610, 1150, 5580, 730, 700, 1030, 1080, 620, 5430, 910, 600, 1140, 590, 870, 1280,
    580, 1160, 5280, 1030, 640, 960, 1950, 600, 4540, 870, 580, 880, 600, 1030, 1360,
    510, 800, 4500, 1920, 760, 770, 780, 730, 4410, 680, 530, 600, 580, 790, 1140,
};
// clang-format on

enum Code {
    Hole = HOLE,
    Plain = PLAIN,
    Soil = SOIL,
    MultiFloor = MULTI_FLOOR,
    Ice = ICE,
    Frame = FRAME,
    Star = STAR,
    FrameSoil = FRAME_SOIL,
    FrameMulti = FRAME_MULTI,
    IceSoil = ICE_SOIL,
    IceMulti = ICE_MULTI,
    SoilMulti = SOIL_MULTI,
    FrameSoilMulti = FRAME_SOIL_MULTI,
};

enum GoalKind {
    Colour1 = FIRST_COLOUR_GOAL,
    ThreeHit = THREE_HIT_GOAL,
    SoilGoal = SOIL_GOAL,
    StarGoal = STAR_GOAL
};

using Grid = std::vector<std::vector<int>>;

// A small generator with its own state, so the levels never depend on the library's.
class Dice {
public:
    explicit Dice(int seed)
        : _state(static_cast<std::uint64_t>(seed) * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL) {}
    int below(int n) {
        // splitmix64: consecutive seeds give unrelated draws.
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<int>(z % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t _state;
};

enum class Shape { Rect, Vee, Notch, Split, Stairs, Pillars, Bowl };

// How many cells at the foot of each column are holes; -1 removes the whole column.
std::vector<int> holeDepths(Shape shape, int rows, int cols) {
    std::vector<int> depth(cols, 0);
    const int mid = cols / 2;
    for (int c = 0; c < cols; ++c) {
        const int fromEdge = std::min(c, cols - 1 - c);
        const int fromMid =
            cols % 2 ? std::abs(c - mid) : std::min(std::abs(c - mid), std::abs(c - (mid - 1)));
        switch (shape) {
        case Shape::Rect:
            break;
        case Shape::Vee:
            depth[c] = std::max(0, 2 - fromEdge);
            break;
        case Shape::Notch:
            depth[c] = std::max(0, 2 - fromMid);
            break;
        case Shape::Split:
            depth[c] = fromMid == 0 ? (cols % 2 ? -1 : 3) : 0;
            break;
        case Shape::Stairs:
            depth[c] = c * 3 / cols;
            break;
        case Shape::Pillars:
            depth[c] = (c == 1 || c == cols - 2) ? 3 : 0;
            break;
        case Shape::Bowl:
            depth[c] = fromEdge == 0 ? 3 : (fromEdge == 1 ? 1 : 0);
            break;
        }
        // Every column keeps at least five playable rows.
        depth[c] = std::min(depth[c], rows - 5);
    }
    return depth;
}

Grid shapedGrid(Shape shape, int rows, int cols) {
    const std::vector<int> depth = holeDepths(shape, rows, cols);
    Grid grid(rows, std::vector<int>(cols, Plain));
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (depth[c] < 0 || r < depth[c]) {
                grid[r][c] = Hole;
            }
        }
    }
    return grid;
}

// The lowest cell of a column that is part of the board, or rows when there is none.
int footOf(const Grid& grid, int c) {
    int r = 0;
    while (r < static_cast<int>(grid.size()) && grid[r][c] == Hole) {
        ++r;
    }
    return r;
}

// Puts `code` into the `height` cells at the foot of every column that `use` picks.
template <typename Pick> int band(Grid& grid, int height, Pick use, int code) {
    int placed = 0;
    const int rows = static_cast<int>(grid.size());
    const int cols = static_cast<int>(grid[0].size());
    for (int c = 0; c < cols; ++c) {
        if (!use(c)) {
            continue;
        }
        const int foot = footOf(grid, c);
        for (int r = foot; r < std::min(rows, foot + height); ++r) {
            if (grid[r][c] == Plain) {
                grid[r][c] = code;
                ++placed;
            }
        }
    }
    return placed;
}

// Puts `code` into the plain cells of rows r0..r1 and columns c0..c1 that `use` picks.
template <typename Pick> int patch(Grid& grid, int r0, int r1, int c0, int c1, Pick use, int code) {
    int placed = 0;
    for (int r = std::max(0, r0); r <= std::min(r1, static_cast<int>(grid.size()) - 1); ++r) {
        for (int c = std::max(0, c0); c <= std::min(c1, static_cast<int>(grid[0].size()) - 1); ++c) {
            if (grid[r][c] == Plain && use(r, c)) {
                grid[r][c] = code;
                ++placed;
            }
        }
    }
    return placed;
}

int countCodes(const Grid& grid, std::initializer_list<int> codes) {
    int n = 0;
    for (const auto& row : grid) {
        for (int code : row) {
            n += std::count(codes.begin(), codes.end(), code) > 0 ? 1 : 0;
        }
    }
    return n;
}

int roundTo(double value, int step) {
    return std::max(step, static_cast<int>(std::lround(value / step)) * step);
}

// What a level asks for besides its colours.
enum class Theme { Colours, Soil, ThreeHit, Stars, Ice, Frames, SoilAndStars };

struct Plan {
    Theme theme;
    int colourGoals;
};

// Chapter one introduces the kinds one level at a time; the later chapters cycle through mixes.
Plan planFor(int chapter, int pos) {
    static const Plan first[14] = {{Theme::Colours, 2}, {Theme::Colours, 1},     {Theme::Colours, 1},
                                   {Theme::Colours, 2}, {Theme::Colours, 2},     {Theme::Colours, 2},
                                   {Theme::Soil, 0},    {Theme::Colours, 2},     {Theme::ThreeHit, 0},
                                   {Theme::Soil, 1},    {Theme::Ice, 2},         {Theme::Stars, 0},
                                   {Theme::Frames, 3},  {Theme::SoilAndStars, 0}};
    static const Plan later[14] = {{Theme::Colours, 2}, {Theme::Soil, 0},        {Theme::ThreeHit, 1},
                                   {Theme::Stars, 0},   {Theme::Colours, 3},     {Theme::Soil, 1},
                                   {Theme::Stars, 1},   {Theme::Ice, 2},         {Theme::ThreeHit, 0},
                                   {Theme::Soil, 0},    {Theme::Frames, 2},      {Theme::Stars, 0},
                                   {Theme::Ice, 3},     {Theme::SoilAndStars, 1}};
    return chapter == 0 ? first[pos] : later[pos];
}

Level tutorialLevel() {
    Level level;
    level.id = 0;
    level.row = 5;
    level.col = 6;
    level.colorType = 4;
    level.stepNum = 20;
    // The first lesson's fixed board leaves its four corners empty.
    level.zhenxing = Grid(5, std::vector<int>(6, Plain));
    for (int r : {0, 4}) {
        for (int c : {0, 5}) {
            level.zhenxing[r][c] = Hole;
        }
    }
    // The lesson's swap lines up colour 4 and colour 1.
    level.taskdata = {{{1, 10}, {4, 10}, {0, 0}, {0, 0}}};
    level.starNumdata = {300, 450, 600};
    return level;
}

Level bossLevel(int id, int chapter) {
    Level level;
    level.id = id;
    level.isBoss = true;
    // The hero and the boss need the top of the screen: eight rows at most.
    level.row = 8;
    level.col = chapter % 2 ? 9 : 8;
    const Shape shapes[5] = {Shape::Rect, Shape::Vee, Shape::Notch, Shape::Bowl, Shape::Stairs};
    level.zhenxing = shapedGrid(shapes[chapter], level.row, level.col);
    if (chapter >= 2) {
        band(
            level.zhenxing, 1, [](int c) { return c % 2 == 0; }, chapter >= 3 ? FrameMulti : Frame);
    }
    if (chapter >= 1) {
        const int mid = level.col / 2;
        patch(
            level.zhenxing, 3, 5, mid - 1, mid + 1, [](int, int) { return true; }, MultiFloor);
    }
    // Four colours give the cascades that feed the hero; 160 hit points take about 40 pieces' worth
    // of moves less what the cascades bring.
    level.colorType = 4;
    level.stepNum = 34 - chapter;
    level.starNumdata = {500, 750, 1000};
    return level;
}

Level normalLevel(int id) {
    const int chapter = id / 15;
    const int pos = id % 15;
    Dice dice(id);
    const Plan plan = planFor(chapter, pos);

    Level level;
    level.id = id;
    if (chapter == 0) {
        level.row = std::min(9, 6 + pos / 3);
        level.col = level.row;
    } else {
        level.row = pos % 4 == 1 ? 8 : 9;
        level.col = pos % 3 == 2 ? 8 : 9;
    }
    const Shape shapes[7] = {Shape::Vee,     Shape::Notch, Shape::Split, Shape::Stairs,
                             Shape::Pillars, Shape::Bowl,  Shape::Rect};
    Shape shape = id < 6 ? Shape::Rect : shapes[(id * 3 + chapter) % 7];
    if (shape == Shape::Split && level.col % 2 == 0) {
        shape = Shape::Notch;
    }
    Grid& grid = level.zhenxing;
    grid = shapedGrid(shape, level.row, level.col);
    const int rows = level.row, cols = level.col, mid = cols / 2;
    auto all = [](int) { return true; };
    auto anyCell = [](int, int) { return true; };

    // Goal blocks first, at the foot of the board or in its lower half.
    int soilCells = 0;
    int starCells = 0;
    const bool soilGoal = plan.theme == Theme::Soil || plan.theme == Theme::SoilAndStars;
    const bool starGoal = plan.theme == Theme::Stars || plan.theme == Theme::SoilAndStars;
    if (starGoal) {
        // One row of stars on every other column: each takes three hits from the lines beside it.
        const int height = 1;
        const int phase = dice.below(2);
        starCells = band(
            grid, height, [phase](int c) { return c % 2 == phase; }, Star);
    }
    if (soilGoal) {
        // Three rows of soil at first, up to five in the last chapters, over the inner columns.
        const int soilRows = 3 + chapter / 2;
        if (chapter >= 2) {
            const int framed = chapter >= 4 ? FrameSoilMulti : (chapter == 3 ? FrameSoil : IceSoil);
            band(
                grid, 1, [](int c) { return c % 3 == 1; }, framed);
        }
        if (chapter >= 1) {
            // Soil over a multiplier floor down the middle: goals and multipliers in one place.
            band(
                grid, soilRows, [mid](int c) { return c == mid; }, SoilMulti);
        }
        band(
            grid, soilRows, [cols](int c) { return c >= 1 && c <= cols - 2; }, Soil);
        soilCells = countCodes(grid, {Soil, FrameSoil, IceSoil, SoilMulti, FrameSoilMulti});
    }
    if (plan.theme == Theme::Ice) {
        const int height = chapter >= 1 ? 2 : 1;
        band(grid, height, all, chapter >= 3 ? IceMulti : Ice);
    }
    if (plan.theme == Theme::Frames) {
        band(grid, 1, all, chapter >= 2 ? FrameMulti : Frame);
    }
    // Multiplier floors from level 8 on, as a cross in the middle where they do not crowd goals.
    if (id >= 7 && !soilGoal) {
        const int r = rows / 2 + 1;
        patch(grid, r, r, mid - 1, mid + 1, anyCell, MultiFloor);
        patch(grid, r - 1, r + 1, mid, mid, anyCell, MultiFloor);
    }
    // Later chapters add a few frames across the foot as an obstacle of their own.
    if (chapter >= 3 && plan.theme == Theme::Colours) {
        band(
            grid, 1, [](int c) { return c % 3 == 0; }, Frame);
    }

    // Goals, then colours and moves.
    std::vector<std::array<int, 2>> goals;
    const bool threeHit = plan.theme == Theme::ThreeHit;
    level.stepNum = 18 + (pos % 5) * 2 + chapter + (soilGoal || starGoal ? 4 : 0) + (threeHit ? 3 : 0);
    if (id < 6) {
        level.stepNum = 20 + id;
    }
    // Soil takes about a move a cell near the foot of the board.
    level.stepNum = std::max(level.stepNum, static_cast<int>(soilCells * 0.8) + 6);
    int base = 5;
    if (id < 8 || plan.theme == Theme::Soil || plan.theme == Theme::Stars || threeHit) {
        base = 4;
    }
    if (chapter >= 3) {
        base = 5;
    }
    std::vector<int> pool = {1, 2, 3, 4, 5};
    double share = (0.75 + 0.05 * chapter) * (base == 4 ? 1.25 : 1.0) / (1 + 0.3 * (plan.colourGoals - 1));
    if (soilGoal || starGoal || threeHit) {
        share *= 0.7; // the colour rides along with a harder goal
    }
    for (int g = 0; g < plan.colourGoals; ++g) {
        const int pick = dice.below(static_cast<int>(pool.size()));
        goals.push_back({pool[pick], roundTo(level.stepNum * share, 5)});
        pool.erase(pool.begin() + pick);
    }
    if (threeHit) {
        // A three-hit piece counts once worn to 0, which takes lines of pieces worn alike: one makes a
        // level at first, two in the later chapters.
        goals.push_back({ThreeHit, chapter >= 2 ? 2 : 1});
    }
    if (soilGoal) {
        // Soil in a corner at the foot of the shape can take long to reach: nine in ten of it win.
        goals.push_back({SoilGoal, std::max(1, soilCells * 9 / 10)});
    }
    if (starGoal) {
        // A star in a corner of the shape can take long to reach: three in four of them win.
        goals.push_back({StarGoal, std::max(1, starCells * 3 / 4)});
    }
    // The three-hit piece takes one of the colours the board deals.
    level.colorType = std::max(base, plan.colourGoals + (threeHit ? 1 : 0));
    if (threeHit) {
        // Two colours beside the three-hit piece, so that it lines up often enough to wear down.
        level.colorType = std::max(3, plan.colourGoals + 1);
    }
    for (std::size_t g = 0; g < goals.size() && g < 4; ++g) {
        level.taskdata[g] = goals[g];
    }
    const int third = roundTo(level.stepNum * 30 + 100 * static_cast<double>(goals.size()), 50);
    level.starNumdata = {third / 2, third * 3 / 4, third};
    return level;
}

} // namespace

std::vector<Level> designLevels() {
    std::vector<Level> levels;
    for (int id = 0; id < LEVEL_COUNT; ++id) {
        Level level;
        if (id == 0) {
            level = tutorialLevel();
        } else if (id % 15 == 14) {
            level = bossLevel(id, id / 15);
        } else {
            level = normalLevel(id);
        }
        level.stepNum = std::max(5, level.stepNum + kMoveShift[id]);
        if (kThirdStar[id] > 0) {
            level.starNumdata = {kThirdStar[id] / 2, kThirdStar[id] * 3 / 4, kThirdStar[id]};
        }
        char name[16];
        std::snprintf(name, sizeof name, "level_%02d", id + 1);
        level.name = name;
        levels.push_back(level);
    }
    return levels;
}

} // namespace bake
