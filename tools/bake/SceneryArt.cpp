/*
 * Paints the game's large pictures with cairo and writes them as PNG files. The small helpers each
 * add shapes to a canvas, and the picture functions call them from back to front, so the order of
 * calls decides what hides what: sky, hills, plants, then the things in front. Scattered details
 * draw from one fixed-seed generator per picture, so an extra draw in the middle moves what is
 * placed after it. The current cairo path is shared state: a fill or stroke passed true keeps the
 * path for the next call, and the last one in a group drops it.
 */
#include "tools/bake/SceneryArt.h"

#include "game/data/BlockKinds.h"

#include "tools/bake/ArtNames.h"
#include "tools/bake/BlockArt.h"
#include "tools/bake/IconArt.h"
#include "tools/bake/PieceArt.h"
#include "tools/bake/Random.h"
#include "tools/bake/UiArt.h"

#include <cairo.h>

#include <cmath>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Only adds a square-cornered rectangle to the path; the caller still has to fill it.
void rect(Canvas& c, double x, double y, double w, double h) {
    c.roundedRect(x, y, w, h, 0);
}

// A rolling hill band: its top edge waves around `y`, filled down to `bottom`.
void hill(Canvas& c, double y, double amp, double wave, double phase, double bottom, const Rgba& top,
          const Rgba& low, bool outline = true) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_move_to(cr, -10, bottom);
    // Starts and ends 10 px outside the canvas, so the outline down the band's sides is never
    // seen. `wave` counts full waves across the width, and the edge stays within `amp` of `y`.
    for (double x = -10; x <= w + 10; x += 6)
        cairo_line_to(cr, x, y + amp * std::sin((x / w) * wave * 2 * kPi + phase));
    cairo_line_to(cr, w + 10, bottom);
    cairo_close_path(cr);
    // The gradient starts at the highest possible crest, y - amp. The path is kept for the outline
    // below, and when there is none it must be cleared by hand or it would join the next shape.
    c.fillVertical(top, low, y - amp, bottom, true);
    if (outline)
        c.stroke(withAlpha(pal::outline, 0.35), 3);
    else
        cairo_new_path(cr);
}

void grassTufts(Canvas& c, Random& rnd, double y0, double y1, int count, const Rgba& colour) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        double x = rnd.range(0, c.width()), y = rnd.range(y0, y1), s = rnd.range(0.7, 1.3);
        // Three blades fan out from one root: the feet are 3 px apart and the tips 5 px, with the
        // middle blade 8 px tall and the outer two 6 px, times s.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x + k * 3 * s, y);
            cairo_line_to(cr, x + k * 5 * s, y - (8 - std::abs(k) * 2) * s);
        }
        // One stroke draws the three blades, as each move_to began a separate line.
        c.stroke(colour, 2);
    }
}

void flowers(Canvas& c, Random& rnd, double y0, double y1, int count) {
    const Rgba petals[] = {pal::white, pal::pink, hex(0xFFE066), lighter(pal::sky, 0.3)};
    for (int i = 0; i < count; ++i) {
        double x = rnd.range(0, c.width()), y = rnd.range(y0, y1), r = rnd.range(2.5, 4.5);
        // The 4 has to match the number of entries in `petals`.
        Rgba p = petals[rnd.below(4)];
        // Five petals sit 72 degrees apart on a circle of radius r; the honey centre goes on last
        // to cover where they meet.
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * kPi / 5;
            c.circle(x + r * std::cos(a), y + r * std::sin(a), r * 0.7);
            c.fill(p);
        }
        c.circle(x, y, r * 0.5);
        c.fill(pal::honey);
    }
}

void fence(Canvas& c, double y, double x0, double x1) {
    // A post is placed while its left edge is short of x1, so the last may stick out past the
    // rails: from 150 to 390 there are ten, the last spanning 384 to 396.
    for (double x = x0; x < x1; x += 26) {
        c.roundedRect(x, y - 34, 12, 40, 3);
        c.fill(hex(0xF3E2C0), true);
        c.stroke(pal::outline, 2.5);
    }
    // The rails come after the posts so that they lie across them.
    for (double ry : {y - 24, y - 10}) {
        c.roundedRect(x0 - 6, ry, x1 - x0 + 6, 7, 3);
        c.fill(hex(0xE8D2A8), true);
        c.stroke(pal::outline, 2.5);
    }
}

void sun(Canvas& c, double x, double y, double r) {
    cairo_t* cr = c.cr();
    // The glow fades to nothing at 1.9 r. The rays reach from 1.2 r to 1.55 r, so they stay inside
    // it and clear of the disc: for r = 44, from about 53 to 68 px.
    c.circle(x, y, r * 1.9);
    c.fillRadial(withAlpha(hex(0xFFF3B0), 0.6), withAlpha(hex(0xFFF3B0), 0), x, y, x, y, r * 1.9);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(cr, x + r * 1.2 * std::cos(a), y + r * 1.2 * std::sin(a));
        cairo_line_to(cr, x + r * 1.55 * std::cos(a), y + r * 1.55 * std::sin(a));
    }
    c.stroke(withAlpha(hex(0xFFD23F), 0.9), 5);
    c.circle(x, y, r);
    c.shade(hex(0xFFD23F), x, y, r, 3.5);
}

void skyGradient(Canvas& c, double y0, double y1) {
    rect(c, 0, y0, c.width(), y1 - y0);
    c.fillVertical(hex(0x7CC8F2), hex(0xD8F1FB), y0, y1);
}

// A river that winds across a map piece, with a little wooden bridge.
void river(Canvas& c, double y) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Adds a closed ribbon to the path: along the upper bank to the right, then back along the
    // lower one with the control points in reverse order. Both banks are the same curve moved by
    // `half`, so the two calls below follow the same bends.
    auto band = [&](double half) {
        cairo_move_to(cr, -10, y - half);
        cairo_curve_to(cr, w * 0.3, y - 70 - half, w * 0.6, y + 70 - half, w + 10, y - 20 - half);
        cairo_line_to(cr, w + 10, y - 20 + half);
        cairo_curve_to(cr, w * 0.6, y + 70 + half, w * 0.3, y - 70 + half, -10, y + half);
        cairo_close_path(cr);
    };
    // The wide sandy band goes first; the water, 8 px narrower on each side, leaves the rest
    // showing as banks.
    band(34);
    c.fill(hex(0xC9A66B), true);
    c.stroke(withAlpha(pal::outline, 0.4), 3);
    band(26);
    c.fillVertical(hex(0x6CC3EE), hex(0x3E96D6), y - 60, y + 60);
    for (int i = 0; i < 6; ++i) {
        double x = 40 + i * 85, yy = y + 18 * std::sin(i * 1.7);
        cairo_move_to(cr, x, yy);
        cairo_curve_to(cr, x + 8, yy - 4, x + 16, yy - 4, x + 24, yy);
        c.stroke(withAlpha(pal::white, 0.7), 2.5);
    }
}

void map(Canvas& c) {
    const double w = c.width(), h = c.height(); // 540 x 3840, y down: the top of the map is row 0
    // The seed keeps the map the same from bake to bake.
    Random rnd(7);
    // From the top: the mountain summit, high hills, the river valley, the orchard at the bottom.
    skyGradient(c, 0, 700);
    for (int i = 0; i < 5; ++i)
        drawCloud(c, rnd.range(40, w - 40), rnd.range(60, 420), rnd.range(0.7, 1.2));
    // The mountain's feet at y = 760 lie below the first hill's edge, which is never lower than
    // 670, so the hill hides them.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -20, 760);
    cairo_line_to(cr, 150, 330);
    cairo_line_to(cr, 240, 460);
    cairo_line_to(cr, 360, 250);
    cairo_line_to(cr, 560, 760);
    cairo_close_path(cr);
    c.fillVertical(hex(0xA78BC4), hex(0x6C5A8C), 250, 760, true);
    c.stroke(withAlpha(pal::outline, 0.5), 3);
    // The snow cap shares the summit point (360, 250), and its outer corners lie near the slopes:
    // at x = 313 the left slope is at about y = 332. Moving the summit means moving these points
    // too.
    cairo_move_to(cr, 313, 330);
    cairo_line_to(cr, 360, 250);
    cairo_line_to(cr, 402, 350);
    cairo_line_to(cr, 380, 335);
    cairo_line_to(cr, 360, 360);
    cairo_line_to(cr, 340, 330);
    cairo_close_path(cr);
    c.fill(pal::white, true);
    c.stroke(withAlpha(pal::outline, 0.5), 2.5);
    // Each hill reaches down past the top edge of the next, so no gap opens between bands. The
    // first ends at 1400, while the second's edge lies between 1110 and 1190. The river must come
    // after the second hill, whose ground it crosses, and before the third.
    hill(c, 640, 30, 1.3, 0.5, 1400, hex(0x8ED36A), hex(0x6DB84D));
    hill(c, 1150, 40, 1.1, 2.0, 2100, hex(0x9EDB72), hex(0x7CC457));
    river(c, 1700);
    hill(c, 2000, 25, 1.6, 1.0, 3000, hex(0xA8E07A), hex(0x86CB5E));
    hill(c, 2900, 30, 1.2, 3.0, h + 10, hex(0xB2E483), hex(0x8FD065));
    grassTufts(c, rnd, 700, h, 260, withAlpha(pal::leafDark, 0.55));
    flowers(c, rnd, 700, h, 140);
    // Trees along both edges, leaving the middle to the path of level buttons.
    const Rgba fruit[] = {pal::apple, pal::honey, pal::plum, pal::orange};
    // Rows run downwards, so a lower tree overlaps the one above it. The right-hand trees start 50
    // px further down than the left, which keeps the two edges from looking mirrored.
    for (double y = 760; y < h; y += 150) {
        double s = rnd.range(0.8, 1.1);
        drawTree(c, rnd.range(18, 60), y + rnd.range(0, 60), s, fruit[rnd.below(4)]);
        drawTree(c, w - rnd.range(18, 60), y + rnd.range(50, 110), s, fruit[rnd.below(4)]);
    }
    fence(c, 3720, 150, 390);
}

} // namespace

void drawCloud(Canvas& c, double x, double y, double s) {
    // Each puff is an x offset, a y offset and a radius, together about 104 by 62 px at s = 1.
    const double puffs[][3] = {{-34, 6, 18}, {-12, -8, 24}, {16, -4, 22}, {36, 8, 16}, {0, 10, 20}};
    for (auto& p : puffs)
        c.circle(x + p[0] * s, y + p[1] * s, p[2] * s);
    // The outline goes under the fill: the white then covers the inner half of the stroke and the
    // lines where puffs overlap, leaving a single rim. The stroke drops the path, so the puffs are
    // added again.
    c.stroke(withAlpha(pal::skyDark, 0.35), 4 * s);
    for (auto& p : puffs)
        c.circle(x + p[0] * s, y + p[1] * s, p[2] * s);
    c.fill(pal::white);
}

void drawTree(Canvas& c, double x, double y, double s, const Rgba& fruit) {
    // The trunk's top, 45 px up, is hidden by the crown, whose middle circle comes down to 40 px.
    c.roundedRect(x - 7 * s, y - 45 * s, 14 * s, 47 * s, 4 * s);
    c.shade(pal::soil, x, y - 20 * s, 20 * s, 3);
    const double crown[][3] = {{0, -70, 30}, {-22, -56, 22}, {22, -56, 22}, {-12, -84, 20}, {14, -86, 20}};
    for (auto& p : crown)
        c.circle(x + p[0] * s, y + p[1] * s, p[2] * s);
    // Outlined first and filled after, as in drawCloud. The line width does not grow with s, so
    // small and large trees have equally heavy outlines.
    c.stroke(pal::outline, 3.5);
    for (auto& p : crown)
        c.circle(x + p[0] * s, y + p[1] * s, p[2] * s);
    c.fillRadial(lighter(pal::leaf, 0.3), pal::leafDark, x - 12 * s, y - 86 * s, x, y - 66 * s, 48 * s);
    const double fruits[][2] = {{-18, -62}, {10, -80}, {20, -55}, {-4, -58}, {-10, -86}};
    for (auto& f : fruits) {
        c.circle(x + f[0] * s, y + f[1] * s, 5 * s);
        c.shade(fruit, x + f[0] * s, y + f[1] * s, 5 * s, 2);
    }
}

void drawMenuScenery(Canvas& c) {
    const double w = c.width(), h = c.height();
    Random rnd(3);
    // The sky ends at 62% of the height, below the lowest dip of the first hill: at h = 960 that
    // is 595 against 554.
    skyGradient(c, 0, h * 0.62);
    sun(c, 430, 130, 44);
    drawCloud(c, 110, 120, 1.1);
    drawCloud(c, 330, 260, 0.8);
    drawCloud(c, 480, 400, 0.7);
    hill(c, h * 0.55, 26, 1.4, 0.3, h, hex(0x9EDB72), hex(0x7CC457));
    // This row stands on the far hill; the nearer hill is painted afterwards.
    for (int i = 0; i < 6; ++i)
        drawTree(c, 30 + i * 96 + rnd.range(-10, 10), h * 0.58 + rnd.range(0, 20), 0.65,
                 i % 2 ? pal::apple : pal::honey);
    hill(c, h * 0.66, 20, 1.0, 2.2, h, hex(0xB2E483), hex(0x8FD065));
    grassTufts(c, rnd, h * 0.68, h, 120, withAlpha(pal::leafDark, 0.6));
    flowers(c, rnd, h * 0.7, h, 70);
    drawTree(c, 48, h - 40, 1.6, pal::apple);
    drawTree(c, w - 44, h - 60, 1.45, pal::plum);
    fence(c, h - 120, 120, 420);
    // A basket of fruit at the foot of the fence.
    c.roundedRect(w / 2 - 54, h - 110, 108, 56, 14);
    c.shade(hex(0xC98A45), w / 2, h - 82, 50, 3.5);
    // The fruit goes between the basket's body and its rim, so the rim covers the bottom of each
    // piece and the fruit seems to sit inside. Pieces 34 px wide at steps of 28 overlap by 6.
    for (int i = 0; i < 4; ++i)
        drawPiece(c, i, w / 2 - 58 + i * 28, h - 142, 34);
    c.roundedRect(w / 2 - 60, h - 116, 120, 14, 7);
    c.shade(hex(0xB37535), w / 2, h - 109, 50, 3);
}

void drawTitle(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    auto word = [&](const char* s, double cy, double size, const Rgba& top, const Rgba& bottom) {
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, s, &ext);
        cairo_new_path(cr);
        // Centres the inked box instead of the text's advance, by taking off the bearings. With a
        // height of 60 and a y bearing of -60 the baseline lands at cy + 30, and the ink spans cy
        // - 30 to cy + 30.
        cairo_move_to(cr, w / 2 - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
        cairo_text_path(cr, s);
        // Restoring brings back the font but leaves the path, which cairo does not save with its
        // state.
        cairo_restore(cr);
        // Strokes are centred on the letter's edge, so each narrower one leaves a ring of the
        // last: dark from 7 to 3.5 px out, white to 1.5, then dark again. The fill covers their
        // inner halves.
        c.stroke(pal::outline, 14, true);
        c.stroke(pal::white, 7, true);
        c.stroke(pal::outline, 3, true);
        c.fillVertical(top, bottom, cy - ext.height / 2, cy + ext.height / 2);
    };
    word("Orchard", 70, 84, hex(0xFF7A5C), pal::appleDark);
    word("Cascade", 160, 64, hex(0xFFE27A), pal::honeyDark);
    drawPiece(c, 0, 8, 6, 62);
    drawPiece(c, 1, w - 66, 112, 56);
    drawPiece(c, 4, w - 60, 2, 46);
}

bool bakeScenery(const std::string& root) {
    using namespace art;
    bool ok = true;
    {
        // The level's background: sky behind the top bar, a calm meadow behind the board.
        Canvas c(kBackground.width, kBackground.height);
        Random rnd(11);
        skyGradient(c, 0, 300);
        drawCloud(c, 90, 70, 0.9);
        drawCloud(c, 420, 120, 0.7);
        hill(c, 215, 18, 1.2, 0.8, 960, hex(0xA8E07A), hex(0x92D268));
        for (int i = 0; i < 7; ++i)
            drawTree(c, 20 + i * 84 + rnd.range(-8, 8), 226 + rnd.range(-4, 8), 0.55,
                     i % 2 ? pal::apple : pal::plum);
        hill(c, 250, 10, 1.0, 2.0, 960, hex(0xB9E68D), hex(0x9DD873));
        // Soft rows of an orchard's grass behind the board.
        for (int i = 0; i < 14; ++i) {
            c.roundedRect(-20, 270 + i * 50, 580, 22, 11);
            c.fill(withAlpha(pal::white, 0.07));
        }
        grassTufts(c, rnd, 260, 960, 90, withAlpha(pal::leafDark, 0.35));
        flowers(c, rnd, 760, 960, 40);
        flowers(c, rnd, 260, 330, 16);
        // The write stands left of &&, so it runs even after an earlier picture failed; one
        // failure does not stop the others.
        ok = c.writePng(root + "/" + kBackground.name) && ok;
    }
    {
        Canvas tall(540, 4 * 960);
        map(tall);
        // Piece 0 is the bottom of the map: it is drawn with an offset of -2880 and shows rows
        // 2880 to 3839. Piece 3 has offset 0 and shows the summit.
        for (int i = 0; i < 4; ++i) {
            Canvas piece(540, 960);
            piece.draw(tall, 0, -(3 - i) * 960.0);
            ok = piece.writePng(root + "/" + kMaps[i].name) && ok;
        }
    }
    {
        Canvas c(kMenuBackground.width, kMenuBackground.height);
        drawMenuScenery(c);
        ok = c.writePng(root + "/" + kMenuBackground.name) && ok;
    }
    {
        Canvas c(kTitle.width, kTitle.height);
        drawTitle(c);
        ok = c.writePng(root + "/" + kTitle.name) && ok;
    }
    {
        Canvas c(kHelp.width, kHelp.height);
        const double w = c.width();
        // The panel starts 30 px down so that the ribbon overlaps its top edge.
        drawPanel(c, 0, 30, w, c.height() - 30);
        drawRibbon(c, 40, 0, w - 80, 80);
        c.text("How to play", w / 2, 32, 30, pal::white, 3);
        const Rgba ink = pal::outline;
        // 1: swap two neighbours.
        drawPiece(c, 0, 120, 100, 58);
        drawPiece(c, 3, 200, 100, 58);
        cairo_t* cr = c.cr();
        // Two arcs, one above the pieces and one below, run in opposite directions to show the
        // exchange; the triangles are their arrowheads.
        cairo_move_to(cr, 150, 96);
        cairo_curve_to(cr, 170, 82, 200, 82, 222, 96);
        cairo_move_to(cr, 228, 162);
        cairo_curve_to(cr, 208, 176, 178, 176, 156, 162);
        c.stroke(ink, 4);
        c.polygon({{226, 88}, {228, 102}, {214, 98}});
        c.fill(ink);
        c.polygon({{152, 170}, {150, 156}, {164, 160}});
        c.fill(ink);
        c.text("Swap two", 350, 118, 22, ink);
        c.text("neighbours", 350, 146, 22, ink);
        // 2: three in a line.
        for (int i = 0; i < 3; ++i)
            drawPiece(c, 4, 62 + i * 60, 200, 58);
        c.text("3 in a line", 350, 218, 22, ink);
        c.text("clear!", 350, 246, 22, ink);
        // 3: goals and moves.
        drawIcon(c, Icon::Moves, 70, 300, 60);
        drawPiece(c, 2, 150, 300, 58);
        c.text("Meet the goals", 320, 318, 22, ink);
        c.text("before the", 320, 346, 20, ink);
        c.text("moves run out", 320, 372, 20, ink);
        // 4: blocks.
        Canvas soil(58, 58);
        drawBlockKind(soil, SOIL);
        c.draw(soil, 70, 400);
        drawPiece(c, 1, 70, 400, 58);
        drawGoldStar(c, 180, 428, 26);
        c.text("Match next to", 320, 420, 20, ink);
        c.text("soil and stars", 320, 446, 20, ink);
        // 5: props.
        const Icon props[] = {Icon::Spoon, Icon::EatBean, Icon::MagicStick, Icon::Boost, Icon::RainbowBlock};
        for (int i = 0; i < 5; ++i)
            drawIcon(c, props[i], 52 + i * 74, 486, 60);
        c.text("Props help when you are stuck", w / 2, 570, 19, ink);
        c.text("Tap to close", w / 2, 608, 18, pal::greyDark);
        ok = c.writePng(root + "/" + kHelp.name) && ok;
    }
    return ok;
}

} // namespace bake
