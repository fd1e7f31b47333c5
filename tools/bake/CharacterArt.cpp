/*
 * Paints the hero, the boss, the pointing hand and a round chomping face as layered vector shapes.
 * Each drawing function works in its own fixed design grid, scaled to the canvas size, and
 * restores the transform at the end. Layers go from back to front, so moving a block changes what
 * it covers. Pose, stage and flag arguments shift coordinates, swap features or add details within
 * the one drawing. The small helpers finish their own paths, and so expect none to be pending when
 * they are called.
 */
#include "tools/bake/CharacterArt.h"

#include "tools/bake/PieceArt.h"

#include <cairo.h>

#include <cmath>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// Built with hex() and not from the palette, so these do not depend on another source file's
// initialisation order.
const Rgba kSkin = hex(0xFFD6AE);
const Rgba kFeather = hex(0x3B2F52);

void line(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& colour, double width) {
    cairo_move_to(c.cr(), x0, y0);
    cairo_line_to(c.cr(), x1, y1);
    c.stroke(colour, width);
}

// A thick dark-outlined stroke: outline first, colour on top.
void limb(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& colour, double width) {
    line(c, x0, y0, x1, y1, pal::outline, width + 6);
    line(c, x0, y0, x1, y1, colour, width);
}

void eye(Canvas& c, double x, double y, double r, bool closed) {
    if (closed) {
        // With y down, going from 20 to 160 degrees passes through the bottom of the circle, so
        // the closed lid sags like a shallow bowl.
        cairo_arc(c.cr(), x, y - r * 0.2, r, rad(20), rad(160));
        c.stroke(pal::outline, 3);
        return;
    }
    c.ellipse(x, y, r * 0.8, r);
    c.fill(pal::outline);
    // The glint sits up and to the right in both eyes. For r = 5.5 the eye is 4.4 by 5.5 in radius
    // and the glint 1.76.
    c.circle(x + r * 0.25, y - r * 0.4, r * 0.32);
    c.fill(pal::white);
}

void bandage(Canvas& c, double x, double y, double degrees) {
    c.save();
    // Moving the origin first makes the strip turn about its own middle instead of the canvas
    // corner.
    c.translate(x, y);
    c.rotate(degrees);
    c.roundedRect(-15, -6, 30, 12, 4);
    c.fill(hex(0xF5EBDD), true);
    c.stroke(pal::outline, 2.5);
    c.roundedRect(-5, -6, 10, 12, 1);
    c.fill(hex(0xE4D2BC));
    // i takes just -1 and 1. The four dots gather in one path and are filled together after the
    // loop.
    for (int i = -1; i <= 1; i += 2) {
        c.circle(i * 2.2, -2, 0.9);
        c.circle(i * 2.2, 2, 0.9);
    }
    c.fill(pal::greyDark);
    c.restore();
}

} // namespace

void drawHero(Canvas& c, HeroPose pose) {
    cairo_t* cr = c.cr();
    c.save();
    // The art is laid out on a 160 x 160 grid. Line widths scale too, so a 320-pixel canvas
    // doubles everything; a canvas that is not square stretches the figure.
    c.scale(c.width() / 160.0, c.height() / 160.0);
    const bool shoot = pose == HeroPose::Shoot;
    // Legs and body.
    limb(c, 68, 128, 64, 148, hex(0x2F6FA8), 9);
    limb(c, 90, 128, 94, 148, hex(0x2F6FA8), 9);
    c.ellipse(62, 150, 9, 5);
    c.fill(pal::soilDark, true);
    c.stroke(pal::outline, 2.5);
    c.ellipse(97, 150, 9, 5);
    c.fill(pal::soilDark, true);
    c.stroke(pal::outline, 2.5);
    c.roundedRect(56, 96, 46, 40, 14);
    c.shade(hex(0x3C86C4), 79, 116, 26, 3.5);
    c.roundedRect(64, 100, 30, 18, 5);
    c.fill(withAlpha(lighter(hex(0x3C86C4), 0.35), 0.9));
    // Back arm.
    limb(c, 62, 106, 50, 124, kSkin, 8);
    // Head.
    c.circle(80, 70, 32);
    c.shade(kSkin, 80, 70, 32, 3.5);
    c.circle(68, 80, 6);
    c.fill(withAlpha(pal::pink, 0.7));
    c.circle(100, 80, 6);
    c.fill(withAlpha(pal::pink, 0.7));
    bool blink = pose == HeroPose::Blink;
    eye(c, 76, 68, 5.5, blink);
    eye(c, 96, 68, 5.5, blink);
    // The arc runs through the bottom of its circle, which makes a smile, slightly smaller while
    // shooting.
    cairo_arc(cr, 88, 82, shoot ? 5 : 7, rad(15), rad(165));
    c.stroke(pal::outline, 3);
    // Straw hat.
    c.ellipse(80, 46, 46, 11);
    c.shade(pal::honey, 80, 46, 46, 3.5);
    cairo_move_to(cr, 56, 46);
    cairo_curve_to(cr, 56, 18, 104, 18, 104, 46);
    cairo_close_path(cr);
    c.shade(lighter(pal::honey, 0.1), 80, 36, 26, 3.5);
    // The band goes on after brim and crown because it hides the seam where the crown meets the
    // brim at y = 46.
    c.roundedRect(56, 38, 48, 8, 3);
    c.fill(pal::apple, true);
    c.stroke(pal::outline, 2.5);
    // Front arm with the slingshot.
    double hx = shoot ? 118 : 112, hy = shoot ? 96 : 118;
    limb(c, 96, 106, hx, hy, kSkin, 8);
    c.save();
    c.translate(hx, hy);
    // In this local frame the handle points up from the hand. Positive angles turn clockwise, so
    // 72 lays the fork over to the right for a shot and 20 leaves it nearly upright.
    c.rotate(shoot ? 72 : 20);
    limb(c, 0, 0, 0, -16, pal::soil, 5);
    limb(c, 0, -16, -9, -30, pal::soil, 5);
    limb(c, 0, -16, 9, -30, pal::soil, 5);
    if (shoot) {
        // Both bands meet at (-2, 22), on the far side of the hand from the fork. After the 72
        // degree turn that is about (96, 101) on the grid, close to the shoulder at (96, 106), so
        // the sling looks fully drawn. At rest they meet at (0, -26), just under the fork tips.
        line(c, -9, -30, -2, -8 + 30, hex(0x9B3B2B), 2);
        line(c, 9, -30, -2, -8 + 30, hex(0x9B3B2B), 2);
    } else {
        line(c, -9, -30, 0, -26, hex(0x9B3B2B), 2);
        line(c, 9, -30, 0, -26, hex(0x9B3B2B), 2);
    }
    c.restore();
    // Painted after the slingshot so that the fist covers the lower end of the handle.
    c.circle(hx, hy, 7);
    c.shade(kSkin, hx, hy, 7, 3);
    if (!shoot)
        drawPiece(c, 0, 30, 118, 22);
    c.restore();
}

// The code distinguishes stages 0, 1 and 2; some tests are for exactly 2 and others for 2 or more,
// so values above 2 would mix features. A hit replaces the face at any stage and changes the body
// colour and wings, while the crown and the wear still follow the stage.
void drawBoss(Canvas& c, int stage, bool hit) {
    cairo_t* cr = c.cr();
    c.save();
    c.scale(c.width() / 180.0, c.height() / 180.0);
    Rgba body = hit ? lighter(kFeather, 0.35) : kFeather;
    // Tail feathers and wings.
    for (int i = -1; i <= 1; ++i) {
        c.save();
        c.translate(90, 150);
        // The feather is defined pointing up from the pivot; adding 180 turns it down. The three
        // angles are 158, 180 and 202 degrees, and the body painted later hides the roots.
        c.rotate(i * 22 + 180);
        c.ellipse(0, -18, 9, 22);
        c.shade(darker(body, 0.1), 0, -18, 20, 3);
        c.restore();
    }
    double flap = hit ? -25 : 0;
    for (int s = -1; s <= 1; s += 2) {
        c.save();
        c.translate(90 + s * 48, 104);
        // Multiplying by s mirrors the wings. The upper ends lean outward by 30 degrees at rest,
        // and by 30 + 25 = 55 on a hit.
        c.rotate(s * (30 - flap));
        c.ellipse(0, 8, 18, 34);
        c.shade(darker(body, 0.05), 0, 8, 34, 3.5);
        if (stage >= 1 && s == 1) {
            c.polygon({{-6, 34}, {6, 34}, {0, 44}});
            c.fill(pal::outline);
        }
        c.restore();
    }
    // Body and belly.
    c.ellipse(90, 104, 52, 56);
    c.shade(body, 90, 100, 56, 4);
    c.ellipse(90, 120, 32, 34);
    c.fill(withAlpha(lighter(body, 0.45), 0.9));
    // Feet.
    for (int s = -1; s <= 1; s += 2) {
        // s mirrors the legs as well: they run from x = 74 to 70 and from 106 to 110, with the
        // toes continuing outward.
        limb(c, 90 + s * 16, 156, 90 + s * 20, 170, pal::orange, 5);
        limb(c, 90 + s * 20, 170, 90 + s * 28, 172, pal::orange, 4);
    }
    // A stolen apple under one wing.
    if (stage < 2)
        drawPiece(c, 0, 128, 116, 36);
    // Face.
    const double ey = 82;
    if (hit) {
        for (int s = -1; s <= 1; s += 2) {
            double ex = 90 + s * 18;
            // The three points stay open, giving an angled mark whose tip points away from the
            // beak: the right eye at 108 runs 101, 114, 101.
            cairo_move_to(cr, ex - 7 * s, ey - 7);
            cairo_line_to(cr, ex + 6 * s, ey);
            cairo_line_to(cr, ex - 7 * s, ey + 7);
            c.stroke(pal::white, 4);
        }
    } else if (stage == 2) {
        // Dizzy spirals.
        for (int s = -1; s <= 1; s += 2) {
            double ex = 90 + s * 18;
            c.circle(ex, ey, 11);
            c.fill(pal::white, true);
            c.stroke(pal::outline, 2.5);
            cairo_move_to(cr, ex, ey);
            // The radius grows by 0.75 per radian over two turns. The last step, a = 12.3, reaches
            // about 9.2, which stays inside the eye's radius of 11.
            for (double a = 0; a < 4 * kPi; a += 0.3)
                cairo_line_to(cr, ex + a * 0.75 * std::cos(a), ey + a * 0.75 * std::sin(a));
            c.stroke(pal::outline, 1.8);
        }
    } else {
        for (int s = -1; s <= 1; s += 2) {
            double ex = 90 + s * 18;
            c.circle(ex, ey, 11);
            c.fill(pal::white, true);
            c.stroke(pal::outline, 2.5);
            // The offset is not multiplied by s, so both pupils look the same way, down and to the
            // right, instead of crossing.
            c.circle(ex + 3, ey + 2, 5);
            c.fill(pal::outline);
            c.circle(ex + 4.5, ey, 1.6);
            c.fill(pal::white);
        }
        // Cross eyebrows, lower with every stage.
        for (int s = -1; s <= 1; s += 2) {
            double ex = 90 + s * 18;
            line(c, ex - s * 12, ey - 16 + stage * 3, ex + s * 10, ey - 10 + (stage ? -2 : 2), pal::outline,
                 5);
        }
    }
    // Beak.
    c.polygon({{76, 94}, {104, 94}, {90, 116}});
    c.shade(pal::orange, 90, 100, 16, 3);
    line(c, 78, 99, 102, 99, withAlpha(pal::outline, 0.8), 2);
    // Crown: upright, then knocked askew, then cracked and fallen to the side.
    c.save();
    if (stage == 0)
        c.translate(90, 46);
    else if (stage == 1) {
        c.translate(104, 46);
        c.rotate(18);
    } else {
        c.translate(136, 44);
        c.rotate(48);
    }
    c.polygon({{-24, 10}, {-26, -16}, {-13, -3}, {0, -22}, {13, -3}, {26, -16}, {24, 10}});
    c.shade(hex(0xFFCB33), 0, -4, 24, 3.5);
    c.circle(0, 2, 4);
    c.fill(pal::apple, true);
    c.stroke(pal::outline, 2);
    if (stage == 2)
        line(c, -6, -14, 4, 8, pal::outline, 2.5);
    c.restore();
    // Wear: bandages, a sweat drop, lost feathers.
    if (stage >= 1)
        bandage(c, 58, 62, -30);
    if (stage >= 2) {
        bandage(c, 116, 128, 25);
        c.ellipse(132, 70, 5, 7);
        c.fill(withAlpha(hex(0x9FDBFF), 0.95), true);
        c.stroke(pal::outline, 2);
        for (int i = 0; i < 2; ++i) {
            c.save();
            c.translate(28 + i * 120, 150 - i * 12);
            c.rotate(40 + i * 70);
            c.ellipse(0, 0, 4, 10);
            // Uses the plain feather colour, so these loose feathers do not brighten on a hit as
            // the body does.
            c.shade(kFeather, 0, 0, 10, 2);
            c.restore();
        }
    }
    c.restore();
}

void drawHand(Canvas& c, bool pressed) {
    cairo_t* cr = c.cr();
    c.save();
    c.scale(c.width() / 80.0, c.height() / 80.0);
    if (pressed) {
        // Shrinks the hand to 94% about (10, 8). That point stays put while the rest draws in, for
        // example (66, 48) moves to (62.6, 45.6), so the fingertip marks the same spot in both
        // pictures.
        c.translate(10, 8);
        c.scale(0.94, 0.94);
        c.translate(-10, -8);
    }
    // Index finger up to the tip at (10, 8), palm and folded fingers below it.
    cairo_move_to(cr, 6, 12);
    cairo_curve_to(cr, 6, 4, 16, 4, 16, 12);
    cairo_line_to(cr, 30, 36);
    cairo_curve_to(cr, 44, 30, 60, 36, 66, 48);
    cairo_curve_to(cr, 74, 60, 66, 76, 50, 76);
    cairo_curve_to(cr, 38, 76, 28, 70, 22, 60);
    cairo_line_to(cr, 14, 44);
    cairo_curve_to(cr, 10, 36, 16, 32, 20, 36);
    cairo_line_to(cr, 6, 12);
    cairo_close_path(cr);
    c.shade(pal::white, 38, 48, 36, 3.5);
    for (int i = 0; i < 3; ++i) {
        // From 200 to 320 degrees the arc passes over the top, giving arched knuckles. Stroking
        // inside the loop empties the path, so the next arc is not joined to this one by a line.
        cairo_arc(cr, 40 + i * 8, 42 + i * 4, 7, rad(200), rad(320));
        c.stroke(withAlpha(pal::outline, 0.8), 2.5);
    }
    c.roundedRect(44, 64, 26, 12, 5);
    c.fill(pal::sky, true);
    c.stroke(pal::outline, 2.5);
    c.restore();
}

void drawEatBean(Canvas& c, bool open) {
    cairo_t* cr = c.cr();
    c.save();
    c.scale(c.width() / 90.0, c.height() / 90.0);
    double mouth = open ? 38 : 6;
    // Starting at the centre makes cairo join it to the arc's start, and closing the path adds the
    // other lip. The arc goes the long way round, leaving a wedge open to the right: 76 degrees
    // when open, 12 when closed.
    cairo_move_to(cr, 45, 47);
    cairo_arc(cr, 45, 47, 36, rad(mouth), rad(360 - mouth));
    cairo_close_path(cr);
    c.shade(pal::honey, 45, 47, 36, 4);
    c.circle(50, 26, 6);
    c.fill(pal::outline);
    c.circle(52, 24, 2);
    c.fill(pal::white);
    line(c, 40, 16, 56, 14, pal::outline, 4);
    c.circle(28, 54, 6);
    c.fill(withAlpha(pal::apple, 0.45));
    c.gloss(32, 34, 8, 5, 0.5);
    c.restore();
}

} // namespace bake
