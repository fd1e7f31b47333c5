/*
 * Turns the win rates of the played levels into a bar chart, drawn with cairo on an in-memory
 * image and saved as a PNG. The first and last entries of the list set the range of the level
 * axis, so the list must be in ascending level order. Two small mappings carry level numbers and
 * percentages to pixels, and all plot elements go through them. Later drawing covers earlier
 * drawing, hence the order: background, chapter bands, rate lines, bars, chapter means, captions.
 */
#include "tools/playtest/ReportPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace playtest {

namespace {

// Canvas size and margins in pixels. They leave a plot of 1500 - 70 - 20 = 1410 by 620 - 60 - 60 =
// 500, so one percent is 5 pixels high.
constexpr double kWidth = 1500;
constexpr double kHeight = 620;
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 60;
constexpr double kBottom = 60;

// y is the baseline. Centring also takes off x_bearing, so the middle of the visible ink lands on
// x, not the middle measured from the pen position. The caller sets the colour first.
void text(cairo_t* cr, double x, double y, const std::string& what, double size, bool centred) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, what.c_str(), &extents);
    cairo_move_to(cr, centred ? x - extents.width / 2 - extents.x_bearing : x, y);
    cairo_show_text(cr, what.c_str());
}

} // namespace

bool ReportPlot::write(const std::vector<LevelFigures>& levels, const std::string& path, std::string& error) {
    // Must come before front() and back(), which are undefined on an empty list.
    if (levels.empty()) {
        error = "no level was played, so " + path + " has nothing to show";
        return false;
    }
    const int first = levels.front().level;
    const int last = levels.back().level;
    // Counts level numbers, not entries: levels 3 and 7 alone give a span of 5, and the levels
    // between them keep empty slots.
    const int span = last - first + 1;
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    const double slot = plotWidth / span;
    // xOf gives the left edge of a level's slot. In yOf the axis is turned over, as cairo's y
    // grows downwards: 100 % is at 60, 25 % at 435 and 0 % at 560.
    auto xOf = [&](int level) { return kLeft + (level - first) * slot; };
    auto yOf = [&](double rate) { return kTop + plotHeight * (1 - rate / 100); };

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // The chapters, shaded in turn and named at the top.
    for (int chapter = (first - 1) / 15 + 1; chapter <= (last - 1) / 15 + 1; ++chapter) {
        // Cuts the chapter to the drawn range. With levels 10 to 20, chapter 1 covers 10 to 15 and
        // chapter 2 covers 16 to 20.
        const int from = std::max(first, (chapter - 1) * 15 + 1);
        const int to = std::min(last, chapter * 15);
        cairo_set_source_rgb(cr, chapter % 2 ? 0.95 : 0.88, chapter % 2 ? 0.97 : 0.92,
                             chapter % 2 ? 0.93 : 0.97);
        cairo_rectangle(cr, xOf(from), kTop, (to - from + 1) * slot, plotHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, xOf(from) + (to - from + 1) * slot / 2, kTop - 12, "Chapter " + std::to_string(chapter), 15,
             true);
    }
    // The lines the curve keeps to.
    for (double rate : {0.0, 5.0, 25.0, 40.0, 50.0, 75.0, 90.0, 100.0}) {
        const bool rule = rate == 5 || rate == 25 || rate == 40 || rate == 90;
        cairo_set_source_rgba(cr, rule ? 0.75 : 0.5, rule ? 0.2 : 0.5, rule ? 0.2 : 0.5, rule ? 0.8 : 0.4);
        cairo_set_line_width(cr, rule ? 1.5 : 0.8);
        const double dash[] = {6, 4};
        // A dash count of 0 gives a solid line, whatever the array holds.
        cairo_set_dash(cr, dash, rule ? 2 : 0, 0);
        cairo_move_to(cr, kLeft, yOf(rate));
        cairo_line_to(cr, kWidth - kRight, yOf(rate));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f %%", rate);
        text(cr, 8, yOf(rate) + 4, label, 11, false);
    }
    // One bar per level; boss levels in red with a crown-like mark above.
    for (const LevelFigures& f : levels) {
        const double x = xOf(f.level) + slot * 0.15;
        const double w = slot * 0.7;
        if (f.boss) {
            cairo_set_source_rgb(cr, 0.80, 0.22, 0.18);
        } else {
            cairo_set_source_rgb(cr, 0.25, 0.55, 0.30);
        }
        // The rectangle starts at the bar's top and reaches down to the 0 % line.
        cairo_rectangle(cr, x, yOf(f.winRate), w, yOf(0) - yOf(f.winRate));
        cairo_fill(cr);
        if (f.boss) {
            const double top = yOf(f.winRate) - 6;
            cairo_move_to(cr, x + w / 2, top - 10);
            cairo_line_to(cr, x + w / 2 + 6, top);
            cairo_line_to(cr, x + w / 2 - 6, top);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        // Beyond 30 slots only the first level and multiples of five are numbered, so that the
        // numbers don't run together.
        if (span <= 30 || f.level % 5 == 0 || f.level == first) {
            text(cr, x + w / 2, kHeight - kBottom + 16, std::to_string(f.level), 11, true);
        }
    }
    // Each chapter's mean win rate, as a line across its levels.
    for (int chapter = (first - 1) / 15 + 1; chapter <= (last - 1) / 15 + 1; ++chapter) {
        double sum = 0;
        int count = 0;
        int from = 0;
        int to = 0;
        for (const LevelFigures& f : levels) {
            if (f.chapter == chapter) {
                sum += f.winRate;
                // count is still 0 only at the chapter's first entry, so from stays there while to
                // moves on to the last.
                from = count++ == 0 ? f.level : from;
                to = f.level;
            }
        }
        // A chapter inside the range may have no entries; skipping it avoids dividing by zero.
        if (count == 0) {
            continue;
        }
        const double mean = sum / count;
        cairo_set_source_rgb(cr, 0.15, 0.2, 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, xOf(from), yOf(mean));
        cairo_line_to(cr, xOf(to) + slot, yOf(mean));
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, "mean %.0f %%", mean);
        text(cr, xOf(from) + 4, yOf(mean) - 5, label, 12, false);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kWidth / 2, kHeight - 14,
         "level (red: boss level)   bar: share of games won by the bot   blue: chapter mean", 14, true);
    text(cr, kLeft, 22, "Win rate per level", 18, false);

    // Cairo reports a failed surface through its status instead of a null pointer, so a failed
    // creation also shows up here. The status is kept so that both objects are released on either
    // outcome.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace playtest
