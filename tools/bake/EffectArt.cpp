/*
 * Paints the effect pictures of the board and writes them as PNG files under the given root.
 * bakeEffects gives each picture its own canvas, draws back to front and saves it, gathering
 * failures in one flag without stopping. The streak and the big star have functions of their own
 * that take their measures from the canvas, while the other pictures use fixed coordinates. Pieces
 * and gold stars come from the shared drawing code, so they look the same here as elsewhere.
 */
#include "tools/bake/EffectArt.h"

#include "tools/bake/ArtNames.h"
#include "tools/bake/IconArt.h"
#include "tools/bake/PieceArt.h"

#include <cairo.h>

#include <cmath>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The name is relative to root, which is given without needing a trailing slash.
bool save(Canvas& c, const std::string& root, const std::string& name) {
    return c.writePng(root + "/" + name);
}

// The disc fades to its own colour at zero alpha rather than to another one, so the rim keeps its
// hue while it vanishes.
void glow(Canvas& c, double cx, double cy, double r, const Rgba& colour) {
    c.circle(cx, cy, r);
    c.fillRadial(colour, withAlpha(colour, 0), cx, cy, cx, cy, r);
}

} // namespace

void drawStreak(Canvas& c, int headSide) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.save();
    // Draw as if the head were on the left of a horizontal streak, then turn it into place.
    double len = (headSide < 2) ? w : h, thick = (headSide < 2) ? h : w;
    // These turns map the streak's box exactly onto the canvas. For side 1 in 120 x 44, the head
    // centre (22, 22) lands at (98, 22).
    if (headSide == 1) {
        c.translate(w, h);
        c.rotate(180);
    } else if (headSide == 2) {
        // A point (x, y) goes to (w - y, x), so the head stays at the top and the tail's end at x
        // = len reaches the bottom edge.
        c.translate(w, 0);
        c.rotate(90);
    } else if (headSide == 3) {
        // A point (x, y) goes to (y, h - x). In 44 x 120 the head centre (22, 22) lands at (22,
        // 98), near the bottom.
        c.translate(0, h);
        c.rotate(-90);
    }
    // Half the thickness serves as the head's radius, its distance from the end and the height of
    // the centre line.
    const double m = thick / 2;
    // Tail: a tapering band fading from the head.
    cairo_move_to(cr, m, m - thick * 0.42);
    cairo_curve_to(cr, len * 0.5, m - thick * 0.25, len * 0.8, m - 2, len, m);
    cairo_curve_to(cr, len * 0.8, m + 2, len * 0.5, m + thick * 0.25, m, m + thick * 0.42);
    cairo_close_path(cr);
    // The gradient is set after the turn, so it runs along the streak whichever way that lies.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.95, 0.6, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1.0, 0.75, 0.25, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.55, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so the pattern can be released here.
    cairo_pattern_destroy(p);
    // Core line and head.
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, len * 0.7, m);
    p = cairo_pattern_create_linear(0, 0, len * 0.7, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, thick * 0.22);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // The head comes last, to cover the blunt starts of the band and of the core line.
    glow(c, m, m, m, withAlpha(pal::white, 0.95));
    c.restore();
}

void drawBigStar(Canvas& c) {
    // Only the width is measured, so the canvas has to be square for the star to be centred.
    const double s = c.width();
    cairo_t* cr = c.cr();
    glow(c, s / 2, s / 2, s / 2, withAlpha(hex(0xFFF1A0), 0.7));
    for (int i = 0; i < 10; ++i) {
        // Ten rays stand 36 degrees apart, starting at 18. Each spreads 0.06 radians, about 3.4
        // degrees, to either side of its angle.
        double a = i * kPi / 5 + kPi / 10;
        cairo_move_to(cr, s / 2, s / 2);
        cairo_line_to(cr, s / 2 + s * 0.48 * std::cos(a - 0.06), s / 2 + s * 0.48 * std::sin(a - 0.06));
        cairo_line_to(cr, s / 2 + s * 0.48 * std::cos(a + 0.06), s / 2 + s * 0.48 * std::sin(a + 0.06));
        cairo_close_path(cr);
        c.fill(withAlpha(pal::white, 0.35));
    }
    // Drawn last, so that it hides the point where the rays meet.
    drawGoldStar(c, s / 2, s / 2 + s * 0.03, s * 0.38);
}

bool bakeEffects(const std::string& root) {
    using namespace art;
    bool ok = true;
    {
        // The multiplier badge: a red pill that holds ":" and two digits of 8 x 13.
        Canvas c(30, 20);
        // The radius is half the height of 17, which makes the ends round. The inset of 1.5 keeps
        // the outer half of the 2 pixel stroke on the canvas.
        c.roundedRect(1.5, 1.5, 27, 17, 8.5);
        // The final true goes with fills whose path is stroked next, as here.
        c.fillVertical(lighter(pal::apple, 0.25), pal::appleDark, 0, 20, true);
        c.stroke(pal::outline, 2);
        c.roundedRect(5, 3.5, 20, 4, 2);
        c.fill(withAlpha(pal::white, 0.35));
        ok = save(c, root, "yuan.png") && ok;
    }
    {
        // The burst ring of a removed piece, grown from nothing to full size.
        Canvas c(100, 100);
        c.circle(50, 50, 44);
        // An offset t lies at radius 28 + 20t, so the brightest stop, 0.6, falls at radius 40.
        // Inside radius 28 the first stop's zero alpha leaves the centre clear.
        cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 28, 50, 50, 48);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.97, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 0.85, 0.4, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
        ok = save(c, root, "circle.png") && ok;
    }
    {
        // Each sweep picture travels the way its head points: colorHRight leftwards, colorHLeft
        // rightwards, colorVDown downwards and colorVUp upwards.
        Canvas hr(120, 44), hl(120, 44), vd(44, 120), vu(44, 120);
        // The canvas shape must agree with the side: 0 and 1 take the width as the streak's
        // length, 2 and 3 the height.
        drawStreak(hr, 0);
        drawStreak(hl, 1);
        drawStreak(vd, 3);
        drawStreak(vu, 2);
        ok = save(hr, root, "colorHRight.png") && ok;
        ok = save(hl, root, "colorHLeft.png") && ok;
        ok = save(vd, root, "colorVDown.png") && ok;
        ok = save(vu, root, "colorVUp.png") && ok;
    }
    {
        // The hero's shot: a shining apple.
        Canvas c(44, 44);
        glow(c, 22, 22, 22, withAlpha(hex(0xFFF1A0), 0.8));
        // A square of 32 at (6, 6) leaves 6 pixels on all sides for the glow to show.
        drawPiece(c, 0, 6, 6, 32);
        ok = save(c, root, "appleBullte.png") && ok;
    }
    {
        // The lesson's pointer: a magic wand pointing down-left at the spot it sweeps over.
        Canvas c(80, 80);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 14, 66);
        cairo_line_to(cr, 56, 24);
        // Stroking uses up the path, so the line is laid again for the colour. Width 6 over 11
        // leaves a dark rim of 2.5 on each side.
        c.stroke(pal::outline, 11);
        cairo_move_to(cr, 14, 66);
        cairo_line_to(cr, 56, 24);
        c.stroke(pal::plum, 6);
        cairo_move_to(cr, 38, 42);
        cairo_line_to(cr, 46, 34);
        c.stroke(pal::white, 6);
        glow(c, 12, 68, 12, withAlpha(pal::white, 0.9));
        c.softStar(60, 20, 17, 7.5, 5, 10);
        c.shade(hex(0xFFD23F), 60, 20, 17, 3);
        ok = save(c, root, "mobang.png") && ok;
    }
    {
        // The canvas size comes from ArtNames.h but the star's place and radius are fixed, so a
        // change of size there needs new numbers here. The same holds for the particles below.
        Canvas c(kEffeStar.width, kEffeStar.height);
        drawGoldStar(c, 50, 53, 44);
        ok = save(c, root, kEffeStar.name) && ok;
    }
    {
        Canvas c(kFenxing.width, kFenxing.height);
        drawBigStar(c);
        ok = save(c, root, kFenxing.name) && ok;
    }
    {
        Canvas g(kParticleGlow.width, kParticleGlow.height);
        glow(g, 16, 16, 16, pal::white);
        ok = save(g, root, kParticleGlow.name) && ok;
        Canvas s(kParticleSparkle.width, kParticleSparkle.height);
        glow(s, 16, 16, 11, withAlpha(hex(0xFFF1A0), 0.8));
        // Four points with a small inner radius give a thin cross-shaped glint over the softer
        // glow.
        s.star(16, 16, 15, 3.5, 4);
        s.fill(pal::white);
        ok = save(s, root, kParticleSparkle.name) && ok;
        Canvas d(kParticleSoil.width, kParticleSoil.height);
        d.regularPolygon(12, 12, 9, 5, 12);
        d.shade(pal::soil, 12, 12, 9, 2);
        ok = save(d, root, kParticleSoil.name) && ok;
        Canvas i(kParticleIce.width, kParticleIce.height);
        i.polygon({{12, 2}, {20, 10}, {14, 22}, {4, 14}});
        i.fillRadial(pal::white, withAlpha(pal::ice, 0.8), 10, 8, 12, 12, 12, true);
        i.stroke(pal::skyDark, 1.6);
        ok = save(i, root, kParticleIce.name) && ok;
        Canvas l(kParticleLeaf.width, kParticleLeaf.height);
        l.ellipse(12, 12, 10, 5);
        l.shade(pal::leaf, 12, 12, 10, 1.6);
        ok = save(l, root, kParticleLeaf.name) && ok;
    }
    return ok;
}

} // namespace bake
