/*
 * Draws every loaded level into one PNG as a grid of equal slots, ten to a row. The level data is
 * read first, then each level's slot is shaded and its board, moves, goals and star score are
 * painted over it. Drawing goes through one cairo context, where later shapes cover earlier ones,
 * so the order runs from slot background to cells to worn pieces. A level's id alone fixes its
 * slot, so an id without a level leaves its place blank and moves no other.
 */
#include "tools/playtest/ContactSheet.h"

#include <cairo.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "game/data/Campaign.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/PlaytestSession.h"

namespace playtest {

namespace {

constexpr int kColumns = 10;
constexpr double kCell = 17;
// A slot has room for a board of 9 by 9 cells: 9 * 17 + 30 = 183 wide and 9 * 17 + 92 = 245 high.
// The 92 holds the heading above the board and the four text lines below it, so moving any text in
// drawLevel means checking it still fits.
constexpr double kSlotWidth = 9 * kCell + 30;
constexpr double kBoardHeight = 9 * kCell;
constexpr double kSlotHeight = kBoardHeight + 92;
constexpr double kMargin = 16;

// Colour parts from 0 to 1, the range cairo takes.
struct Rgb {
    double r, g, b;
};

// The floor a block kind stands on, 0 to 12: plain, soil or a multiplier floor.
Rgb floorOf(int code) {
    // Codes with no case below, such as 4, 5 and 6, fall to the plain floor; drawCell then paints
    // what stands on it.
    const Rgb plain{0.90, 0.88, 0.80}, soil{0.62, 0.44, 0.26}, multi{0.95, 0.75, 0.20};
    switch (code) {
    case 2:
    case 7:
    case 9:
        return soil;
    case 3:
    case 8:
    case 10:
        return multi;
    case 11:
    case 12:
        return soil;
    default:
        return plain;
    }
}

// x and y give the left end of the text's baseline, not its top corner, so the glyphs rise above
// y.
void text(cairo_t* cr, double x, double y, const std::string& what, double size, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, what.c_str());
}

// Paints one cell in layers, since a code can combine a floor with something on it: 10 is the
// multiplier floor under a pale blue sheet, 12 is soil with a gold middle and a dark frame. The
// squares are kCell - 1 wide, which leaves a thin gap as the grid line.
void drawCell(cairo_t* cr, double x, double y, int code) {
    const Rgb floor = floorOf(code);
    cairo_set_source_rgb(cr, floor.r, floor.g, floor.b);
    cairo_rectangle(cr, x, y, kCell - 1, kCell - 1);
    cairo_fill(cr);
    if (code == 11 || code == 12) {
        // Soil over a multiplier floor: the floor's gold shows in the middle.
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.20);
        cairo_rectangle(cr, x + 5, y + 5, kCell - 11, kCell - 11);
        cairo_fill(cr);
    }
    if (code == 4 || code == 9 || code == 10) {
        // Three quarters opaque, so the floor beneath still tells 4, 9 and 10 apart.
        cairo_set_source_rgba(cr, 0.55, 0.80, 1.0, 0.75);
        cairo_rectangle(cr, x, y, kCell - 1, kCell - 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x + 3, y + kCell - 5);
        cairo_line_to(cr, x + kCell - 5, y + 3);
        cairo_stroke(cr);
    }
    if (code == 5 || code == 7 || code == 8 || code == 12) {
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.30);
        cairo_set_line_width(cr, 2.5);
        // A square of 12 set in by 2 is centred in the 16 wide cell, and half of the 2.5 line
        // still fits inside the edge.
        cairo_rectangle(cr, x + 2, y + 2, kCell - 5, kCell - 5);
        cairo_stroke(cr);
    }
    if (code == 6) {
        cairo_set_source_rgb(cr, 0.55, 0.20, 0.60);
        cairo_rectangle(cr, x, y, kCell - 1, kCell - 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1.0, 0.9, 0.2);
        text(cr, x + 2, y + kCell - 3, "*", kCell, true);
    }
}

// Joins the goals as name and amount with ", " between them, the separator drawLevel looks for
// when it breaks a long list. Entries whose kind is 0 or less are skipped.
std::string goalsOf(const Scenes& level) {
    std::string goals;
    for (int g = 0; g < 4; ++g) {
        const int kind = level.getTaskData()[g][0];
        if (kind > 0) {
            goals += (goals.empty() ? "" : ", ") + DifficultyReport::goalName(kind) + " " +
                     std::to_string(level.getTaskData()[g][1]);
        }
    }
    return goals;
}

void drawLevel(cairo_t* cr, double left, double top, const Scenes& level) {
    const int rows = level.getRow(), cols = level.getCol();
    const double boardLeft = left + (kSlotWidth - cols * kCell) / 2;
    // Shorter boards are pushed down so that all boards of a sheet row end on the same line and
    // the text below lines up: 7 rows start 2 * 17 = 34 lower than 9 rows.
    const double boardTop = top + 22 + (kBoardHeight - rows * kCell);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    text(cr, left + 4, top + 15, std::to_string(level.getId() + 1), 15, true);
    if (level.getIsBoss()) {
        cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
        text(cr, left + 36, top + 15, "BOSS", 13, true);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int code = level.getZhenXing()[r][c];
            if (code == 0) {
                continue;
            }
            // Row 0 is the bottom row.
            drawCell(cr, boardLeft + c * kCell, boardTop + (rows - 1 - r) * kCell, code);
        }
    }
    // Drawn after all the cells, or a cell's floor would cover the mark. The extra 0.5 centres it
    // on the painted 16 wide square rather than on the 17 wide pitch.
    for (const WornPiece& worn : level.getWorn()) {
        cairo_set_source_rgb(cr, 0.10, 0.55, 0.15);
        cairo_arc(cr, boardLeft + worn.col * kCell + kCell / 2 - 0.5,
                  boardTop + (rows - 1 - worn.row) * kCell + kCell / 2 - 0.5, kCell / 3, 0, 6.2832);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    const double below = top + 22 + kBoardHeight + 16;
    text(cr, left + 4, below,
         std::to_string(level.getStepNum()) + " moves, " + std::to_string(level.getColorType()) + " colours",
         11);
    const std::string goals = level.getIsBoss() ? "beat the boss" : goalsOf(level);
    // Long goal lists take two lines.
    const std::size_t split = goals.size() > 28 ? goals.find(", ", goals.size() / 2 - 4) : std::string::npos;
    // The first line keeps its comma and the second starts after the space. For a list of 40
    // characters the search starts at 16, a little before the middle; if no separator follows, the
    // list stays on one line.
    text(cr, left + 4, below + 15, split == std::string::npos ? goals : goals.substr(0, split + 1), 11);
    if (split != std::string::npos) {
        text(cr, left + 4, below + 30, goals.substr(split + 2), 11);
    }
    // Stays at the same height whether or not the goals took a second line.
    text(cr, left + 4, below + 45, "three stars at " + std::to_string(level.getStarNum()[2]), 11);
}

} // namespace

bool ContactSheet::write(const std::string& path, std::string& error) {
    // The asset root and search path must be set before the level file is read by its bare name.
    engine::FileUtils::getInstance().setResourceRoot(PlaytestSession::assetRoot());
    engine::FileUtils::getInstance().setSearchPaths({"w540"});
    readJson::readandCreat("data.json");
    std::vector<const Scenes*> levels;
    for (int id = 0; id < LEVEL_COUNT; ++id) {
        if (const Scenes* level = readJson::getScenes(id)) {
            levels.push_back(level);
        }
    }
    if (levels.empty()) {
        error = "the level file holds no level to draw";
        return false;
    }
    // Rounds up, so 73 levels would take 8 rows. The size follows LEVEL_COUNT and not the number
    // of levels found, because slots are placed by id.
    const int sheetRows = (LEVEL_COUNT + kColumns - 1) / kColumns;
    const int width = static_cast<int>(2 * kMargin + kColumns * kSlotWidth);
    const int height = static_cast<int>(2 * kMargin + sheetRows * kSlotHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Scenes* level : levels) {
        const int slot = level->getId();
        const double left = kMargin + (slot % kColumns) * kSlotWidth;
        const double top = kMargin + (slot / kColumns) * kSlotHeight;
        // Chapters shaded in turn.
        const bool odd = (slot / 15) % 2 == 0;
        cairo_set_source_rgb(cr, odd ? 0.96 : 0.92, odd ? 0.97 : 0.94, odd ? 0.94 : 0.98);
        cairo_rectangle(cr, left + 2, top + 2, kSlotWidth - 4, kSlotHeight - 4);
        cairo_fill(cr);
        drawLevel(cr, left, top, *level);
    }
    cairo_destroy(cr);
    // A surface that could not be created carries its error status, which this call returns too,
    // so one check covers both cases. The status is kept so the surface can be freed before either
    // return.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace playtest
