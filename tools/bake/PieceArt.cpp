/*
 * Draws the board's pieces as vector shapes in a square of 58 by 58 units. drawPiece maps that
 * square to the requested place and size, picks the shape function by type and puts the twinkles
 * on top. The shape functions work from back to front, building a path and then filling or
 * stroking it, so the order of their calls decides what covers what. They share no state but the
 * canvas, and their coordinates only make sense under the transform drawPiece sets up.
 */
#include "tools/bake/PieceArt.h"

#include <cairo.h>

#include <cmath>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Basic outline width in the 58-unit space; the shapes add to it where they want a heavier edge.
constexpr double kOutline = 3.0;

// For the angles handed to cairo_arc and the cosine and sine calls, which take radians.
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// A four-pointed twinkle, the game's sparkle.
void twinkle(Canvas& c, double cx, double cy, double r, double alpha = 1.0) {
    // The circle lies inside the star's inner radius, so a translucent twinkle is denser in the
    // middle: alpha 0.9 laid twice covers 0.99.
    c.star(cx, cy, r, r * 0.28, 4);
    c.fill(withAlpha(pal::white, alpha));
    c.circle(cx, cy, r * 0.22);
    c.fill(withAlpha(pal::white, alpha));
}

// Only builds the path; the caller paints it. The leaf grows from its base at (cx, cy), pointing
// up before it is turned. The path outlives the restore because cairo does not keep it in the
// saved state. The apple's leaf, 15 long and turned by 62 degrees, ends near (44, 4).
void leafShape(Canvas& c, double cx, double cy, double len, double width, double degrees) {
    c.save();
    c.translate(cx, cy);
    c.rotate(degrees);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, width, -len * 0.3, width * 0.6, -len * 0.85, 0, -len);
    cairo_curve_to(cr, -width * 0.6, -len * 0.85, -width, -len * 0.3, 0, 0);
    cairo_close_path(cr);
    c.restore();
}

// As in the other coloured pieces, look only changes the base colour here, and only for Bright;
// the sparkle of Glint comes from drawPiece.
void apple(Canvas& c, PieceLook look) {
    cairo_t* cr = c.cr();
    // Stem and leaf behind the body's outline.
    cairo_move_to(cr, 29, 15);
    cairo_curve_to(cr, 29, 10, 30, 7, 33, 4);
    // The same curve is stroked twice, 5 wide and then 2 wide, which leaves a dark border of 1.5
    // on each side.
    c.stroke(pal::outline, 5);
    cairo_move_to(cr, 29, 15);
    cairo_curve_to(cr, 29, 10, 30, 7, 33, 4);
    c.stroke(pal::soil, 2);
    leafShape(c, 31, 11, 15, 6, 62);
    c.shade(pal::leaf, 38, 8, 8, 2.5);
    // Body: a round apple with a soft dip at the top.
    cairo_move_to(cr, 29, 15);
    cairo_curve_to(cr, 36, 10, 53, 12, 53, 31);
    cairo_curve_to(cr, 53, 47, 41, 55, 29, 53);
    cairo_curve_to(cr, 17, 55, 5, 47, 5, 31);
    cairo_curve_to(cr, 5, 12, 22, 10, 29, 15);
    cairo_close_path(cr);
    c.shade(look == PieceLook::Bright ? lighter(pal::apple, 0.15) : pal::apple, 29, 33, 24, kOutline);
    c.gloss(19, 24, 7, 5);
}

void leafPiece(Canvas& c, PieceLook look) {
    cairo_t* cr = c.cr();
    c.polygon({{29, 4}, {54, 29}, {29, 54}, {4, 29}});
    Rgba base = look == PieceLook::Bright ? lighter(pal::leaf, 0.15) : pal::leaf;
    c.fillRadial(lighter(base, 0.35), darker(base, 0.2), 20, 18, 29, 29, 32, true);
    cairo_set_line_width(cr, kOutline + 1);
    c.stroke(pal::outline, kOutline + 1);
    // Veins of a leaf.
    cairo_move_to(cr, 29, 12);
    cairo_line_to(cr, 29, 47);
    // The side veins start at y 24, 32 and 40 and shorten from 9 to 7.5 to 6 units, following the
    // narrowing diamond. They join the midrib in one path, so the translucent stroke does not
    // darken where they meet.
    for (int i = 0; i < 3; ++i) {
        double y = 20 + i * 8;
        cairo_move_to(cr, 29, y + 4);
        cairo_line_to(cr, 29 - 9 + i * 1.5, y - 2);
        cairo_move_to(cr, 29, y + 4);
        cairo_line_to(cr, 29 + 9 - i * 1.5, y - 2);
    }
    c.stroke(withAlpha(pal::leafDark, 0.9), 2.2);
    c.gloss(21, 21, 6, 4);
}

void pear(Canvas& c, PieceLook look) {
    cairo_t* cr = c.cr();
    // Teardrop: a point at the top, tangent to a round bottom.
    const double px = 29, py = 5, cx = 29, cy = 36, r = 19;
    // theta is half the angle at the tip between the two tangents. With d = 31 and r = 19 it is
    // about 37.8 degrees, so the straight sides touch the circle 52.2 degrees either side of its
    // top, the right one near (44, 24.4). The radius must stay below d, or asin has no result.
    double d = cy - py;
    double theta = std::asin(r / d);
    double a1 = rad(-90) + (kPi / 2 - theta);
    double a0 = rad(-90) - (kPi / 2 - theta);
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    // Runs from about -37.8 to 217.8 degrees, the long way round through the bottom; closing the
    // path then draws the left side up to the tip.
    cairo_arc(cr, cx, cy, r, a1, a0 + 2 * kPi);
    cairo_close_path(cr);
    Rgba base = look == PieceLook::Bright ? lighter(pal::honey, 0.15) : pal::honey;
    c.fillRadial(lighter(base, 0.4), darker(base, 0.22), 22, 28, 29, 34, 28, true);
    c.stroke(pal::outline, kOutline + 0.5);
    // Freckles of a pear.
    const double dots[][2] = {{36, 40}, {24, 45}, {33, 48}, {39, 31}, {22, 37}};
    for (auto& p : dots) {
        c.circle(p[0], p[1], 1.2);
        c.fill(withAlpha(pal::honeyDark, 0.8));
    }
    c.gloss(22, 30, 5, 7);
}

void plum(Canvas& c, PieceLook look) {
    cairo_t* cr = c.cr();
    c.regularPolygon(29, 29, 26, 6, 0);
    Rgba base = look == PieceLook::Bright ? lighter(pal::plum, 0.18) : pal::plum;
    c.fillRadial(lighter(base, 0.4), darker(base, 0.2), 20, 18, 29, 29, 32, true);
    cairo_set_line_width(cr, kOutline + 1);
    c.stroke(pal::outline, kOutline + 1);
    // The crease of a plum.
    cairo_move_to(cr, 31, 11);
    cairo_curve_to(cr, 38, 22, 38, 36, 31, 47);
    c.stroke(withAlpha(pal::plumDark, 0.8), 2.5);
    c.gloss(21, 20, 5, 6);
}

void skyStar(Canvas& c, PieceLook look) {
    c.softStar(29, 31, 27, 13, 5);
    Rgba base = look == PieceLook::Bright ? lighter(pal::sky, 0.18) : pal::sky;
    c.fillRadial(lighter(base, 0.45), darker(base, 0.2), 23, 24, 29, 31, 28, true);
    c.stroke(pal::outline, kOutline + 0.5);
    c.circle(29, 32, 5.5);
    c.fill(withAlpha(pal::white, 0.8));
    c.gloss(22, 22, 5, 4);
}

void rainbow(Canvas& c, PieceLook look) {
    cairo_t* cr = c.cr();
    const Rgba bands[] = {pal::apple, pal::orange, pal::honey, pal::leaf, pal::sky, pal::plum};
    // Six swirling wedges.
    for (int i = 0; i < 6; ++i) {
        double a0 = rad(i * 60.0), a1 = rad(i * 60.0 + 60.0);
        cairo_move_to(cr, 29, 29);
        cairo_arc(cr, 29, 29, 25, a0, a1);
        // The way back to the centre lags behind the end of the arc by 0.8 and then 1.4 radians,
        // which bends that edge into the swirl.
        cairo_curve_to(cr, 29 + 18 * std::cos(a1 - 0.8), 29 + 18 * std::sin(a1 - 0.8),
                       29 + 8 * std::cos(a1 - 1.4), 29 + 8 * std::sin(a1 - 1.4), 29, 29);
        cairo_close_path(cr);
        c.fill(look == PieceLook::Bright ? lighter(bands[i], 0.2) : bands[i]);
    }
    c.circle(29, 29, 25);
    // A translucent light and shadow over the whole disc ties the separate wedges together as one
    // ball.
    c.fillRadial(withAlpha(pal::white, 0.35), withAlpha(pal::outline, 0.2), 20, 19, 29, 29, 27, true);
    c.stroke(pal::outline, kOutline);
    c.softStar(29, 29, 10, 4.5, 5);
    c.fill(pal::white, true);
    c.stroke(pal::outline, 2);
    c.gloss(20, 18, 6, 4, 0.5);
}

void bomb(Canvas& c, PieceLook look, int spark) {
    cairo_t* cr = c.cr();
    // Fuse.
    cairo_move_to(cr, 39, 16);
    cairo_curve_to(cr, 43, 8, 48, 11, 50, 6);
    c.stroke(pal::outline, 5);
    cairo_move_to(cr, 39, 16);
    cairo_curve_to(cr, 43, 8, 48, 11, 50, 6);
    c.stroke(pal::creamDark, 2.2);
    // Cap.
    c.save();
    // The cap is drawn around its own origin, so its shading centre is (0, 0), and turned to
    // follow the fuse. The body comes later and covers its lower edge.
    c.translate(37, 19);
    c.rotate(40);
    c.roundedRect(-6, -5, 12, 9, 2);
    c.shade(pal::greyDark, 0, 0, 7, 2.5);
    c.restore();
    // Body.
    c.circle(27, 34, 21);
    Rgba body = look == PieceLook::Bright ? hex(0x5A4A66) : hex(0x3E3347);
    c.fillRadial(lighter(body, 0.35), darker(body, 0.3), 19, 25, 27, 34, 26, true);
    c.stroke(pal::outline, kOutline);
    c.gloss(19, 26, 6, 4.5, 0.6);
    // Flame at the end of the fuse.
    double r = spark ? 7.5 : 6.0;
    c.softStar(50, 6, r, r * 0.45, spark ? 7 : 6, spark ? 20 : 0);
    c.fill(pal::orange);
    c.softStar(50, 6, r * 0.6, r * 0.3, 5, spark ? 0 : 36);
    c.fill(hex(0xFFE066));
}

// A wooden crate that cracks as its hits run out; pips at its foot count the hits left.
void crate(Canvas& c, PieceLook look, int hitsLeft) {
    cairo_t* cr = c.cr();
    const Rgba wood = look == PieceLook::Bright ? hex(0xD99A55) : hex(0xC4843F);
    // The open crate is a separate picture without pips, so it returns before the intact box is
    // drawn.
    if (hitsLeft <= 0) {
        // Broken open: a golden acorn in the splintered remains.
        c.roundedRect(6, 30, 46, 22, 6);
        c.shade(wood, 29, 41, 24, kOutline);
        cairo_move_to(cr, 6, 36);
        cairo_line_to(cr, 13, 27);
        cairo_line_to(cr, 18, 33);
        cairo_line_to(cr, 25, 26);
        cairo_line_to(cr, 31, 33);
        cairo_line_to(cr, 38, 25);
        cairo_line_to(cr, 44, 32);
        cairo_line_to(cr, 52, 26);
        c.stroke(pal::outline, 2.5);
        c.ellipse(29, 27, 12, 14);
        c.shade(pal::honey, 29, 27, 14, kOutline);
        c.roundedRect(15, 13, 28, 10, 5);
        c.shade(pal::soil, 29, 18, 14, kOutline);
        c.gloss(24, 27, 3.5, 5, 0.7);
        twinkle(c, 44, 11, 6);
        return;
    }
    c.roundedRect(5, 5, 48, 48, 9);
    c.shade(wood, 29, 29, 30, kOutline + 0.5);
    // Planks and the frame of the crate.
    c.roundedRect(11, 11, 36, 36, 4);
    c.fill(withAlpha(darker(wood, 0.25), 0.5));
    for (int i = 0; i < 3; ++i) {
        // The planks start at y 13, 24.3 and 35.6 and are 9.5 high, so strips of 1.8 of the darker
        // panel show between them.
        c.roundedRect(13, 13 + i * 11.3, 32, 9.5, 2);
        c.fill(lighter(wood, 0.18));
    }
    cairo_move_to(cr, 12, 44);
    cairo_line_to(cr, 46, 14);
    c.stroke(pal::outline, 6);
    cairo_move_to(cr, 12, 44);
    cairo_line_to(cr, 46, 14);
    c.stroke(darker(wood, 0.1), 3);
    // Nails.
    const double nails[][2] = {{9.5, 9.5}, {48.5, 9.5}, {9.5, 48.5}, {48.5, 48.5}};
    for (auto& n : nails) {
        c.circle(n[0], n[1], 2.2);
        c.fill(pal::outline);
    }
    // Cracks spread with every hit taken.
    if (hitsLeft <= 2) {
        cairo_move_to(cr, 14, 8);
        cairo_line_to(cr, 20, 18);
        cairo_line_to(cr, 17, 24);
        cairo_line_to(cr, 24, 31);
        c.stroke(pal::outline, 2.2);
    }
    if (hitsLeft <= 1) {
        cairo_move_to(cr, 50, 30);
        cairo_line_to(cr, 41, 35);
        cairo_line_to(cr, 43, 42);
        cairo_line_to(cr, 34, 48);
        cairo_move_to(cr, 41, 35);
        cairo_line_to(cr, 36, 30);
        c.stroke(pal::outline, 2.2);
        c.polygon({{30, 5}, {38, 5}, {34, 12}});
        c.fill(pal::outline);
    }
    // Pips: one lit honey dot per hit left.
    for (int i = 0; i < 3; ++i) {
        double px = 29 + (i - 1) * 11;
        c.circle(px, 51, 4.2);
        // With two hits left the dots at x 18 and 29 are lit and the one at 40 is grey.
        c.fill(i < hitsLeft ? pal::honey : pal::greyDark, true);
        c.stroke(pal::outline, 2);
    }
    c.gloss(17, 15, 6, 3.5, 0.5);
}

} // namespace

void drawPiece(Canvas& c, int type, double x, double y, double size, PieceLook look, int hitsLeft,
               int spark) {
    c.save();
    c.translate(x, y);
    // A size of 116 makes one drawing unit two units of the caller's space.
    c.scale(size / 58.0, size / 58.0);
    switch (type) {
    case 0:
        apple(c, look);
        break;
    case 1:
        leafPiece(c, look);
        break;
    case 2:
        pear(c, look);
        break;
    case 3:
        plum(c, look);
        break;
    case 4:
        skyStar(c, look);
        break;
    case 5:
        rainbow(c, look);
        break;
    case 6:
        bomb(c, look, spark);
        break;
    // Takes the three-hit crate, and any number outside 0 to 6 as well.
    default:
        crate(c, look, hitsLeft);
        break;
    }
    if (look == PieceLook::Glint)
        twinkle(c, 44, 16, 7);
    if (look == PieceLook::Bright) {
        twinkle(c, 45, 14, 8);
        twinkle(c, 12, 44, 5, 0.9);
    }
    c.restore();
}

} // namespace bake
