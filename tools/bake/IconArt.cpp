/*
 * Draws the small shared icons as vector shapes, all designed in one 64 x 64 box. drawIcon maps
 * that box onto the square the caller asks for, then picks the function that paints the icon. The
 * painters work back to front, and many lay a path twice, first as a wide dark stroke and then as
 * a narrower coloured one, to get an outlined line. Icons that show a board piece borrow it from
 * drawPiece, and the gold star is also offered on its own at any centre and radius.
 */
#include "tools/bake/IconArt.h"

#include "tools/bake/PieceArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;
// cairo_arc and the std functions take radians, while Canvas::rotate is given degrees in this
// code.
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// All icons are drawn in a 64 x 64 box.
void heartPath(Canvas& c, double cx, double cy, double s) {
    // Two mirrored curves run from the bottom tip to the notch and back. With cy 34 and s 1.05 the
    // tip is at y 55 and the notch at 19.3.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, cy + 20 * s);
    cairo_curve_to(cr, cx - 30 * s, cy, cx - 24 * s, cy - 26 * s, cx, cy - 14 * s);
    cairo_curve_to(cr, cx + 24 * s, cy - 26 * s, cx + 30 * s, cy, cx, cy + 20 * s);
    cairo_close_path(cr);
}

void heart(Canvas& c) {
    heartPath(c, 32, 34, 1.05);
    c.shade(hex(0xEE3B4E), 32, 32, 26, 3.5);
    c.gloss(22, 24, 6, 4.5, 0.7);
}

void brokenHeart(Canvas& c) {
    cairo_t* cr = c.cr();
    // The zigzag crosses the whole box from top to bottom, so closing it along the left or right
    // edge gives two regions that share the crack as their border.
    const std::vector<Pt> crack = {{33, 0}, {28, 20}, {35, 32}, {28, 44}, {32, 64}};
    for (int side = 0; side < 2; ++side) {
        c.save();
        // Each half is moved aside and tilted about the heart's centre, (32, 34). The second
        // translate brings that pivot back, so the shapes below can keep their plain box
        // coordinates.
        c.translate(32 + (side ? 3 : -3), 34 + (side ? 2 : 0));
        c.rotate(side ? 8 : -8);
        c.translate(-32, -34);
        std::vector<Pt> half = crack;
        if (side == 0) {
            half.push_back({0, 64});
            half.push_back({0, 0});
        } else {
            half.push_back({64, 64});
            half.push_back({64, 0});
        }
        c.polygon(half);
        // The whole heart is drawn for both halves, and this clip lets only one side of the crack
        // show.
        c.clip();
        heartPath(c, 32, 34, 1.0);
        c.shade(hex(0xB04A5A), 32, 32, 26, 3.5);
        heartPath(c, 32, 34, 1.0);
        // Clips add up, so the crack line is now held inside both the half and the heart. The
        // restore below drops both clips before the other half is drawn.
        c.clip();
        cairo_move_to(cr, crack[0].x, crack[0].y);
        for (const Pt& p : crack)
            cairo_line_to(cr, p.x, p.y);
        c.stroke(pal::outline, 3);
        c.restore();
    }
}

void apple(Canvas& c) {
    // Piece type 0 with a margin of 3 all round: 3 + 58 + 3 = 64.
    drawPiece(c, 0, 3, 3, 58);
}

void diamond(Canvas& c) {
    cairo_t* cr = c.cr();
    c.polygon({{18, 10}, {46, 10}, {58, 24}, {32, 56}, {6, 24}});
    c.fillRadial(hex(0xB8F4FF), hex(0x2B9FD6), 24, 18, 32, 32, 34, true);
    c.stroke(pal::outline, 3.5);
    // The facet lines are gathered as separate runs in one path and stroked together: the line
    // across at y 24, the zigzag above it and the V down to the tip.
    cairo_move_to(cr, 6, 24);
    cairo_line_to(cr, 58, 24);
    cairo_move_to(cr, 18, 10);
    cairo_line_to(cr, 25, 24);
    cairo_line_to(cr, 32, 10);
    cairo_line_to(cr, 39, 24);
    cairo_line_to(cr, 46, 10);
    cairo_move_to(cr, 25, 24);
    cairo_line_to(cr, 32, 56);
    cairo_line_to(cr, 39, 24);
    c.stroke(withAlpha(hex(0x1C6E9C), 0.8), 1.6);
    // A pale patch on the upper left facet, painted after the lines so that it reads as a shine on
    // top.
    c.polygon({{20, 13}, {27, 13}, {22, 22}, {12, 22}});
    c.fill(withAlpha(pal::white, 0.7));
}

// Two curved arrows swapping places: a move.
void moves(Canvas& c) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 2; ++k) {
        c.save();
        c.translate(32, 32);
        // The second arrow is the first one turned half way round the centre, so only one set of
        // coordinates is needed.
        c.rotate(k * 180);
        // With y pointing down, angles grow clockwise, so the arc from 200 to 330 degrees passes
        // over the top.
        cairo_arc(cr, 0, 0, 19, rad(200), rad(330));
        c.stroke(pal::outline, 10);
        cairo_arc(cr, 0, 0, 19, rad(200), rad(330));
        c.stroke(k ? pal::leaf : pal::honey, 5);
        // The head sits at 335 degrees, 5 past the end of the arc, so that it covers the blunt end
        // of the line.
        double ax = 19 * std::cos(rad(335)), ay = 19 * std::sin(rad(335));
        c.polygon({{ax + 9, ay - 4}, {ax - 5, ay - 9}, {ax - 1, ay + 8}});
        c.fill(k ? pal::leaf : pal::honey, true);
        c.stroke(pal::outline, 2.5);
        c.restore();
    }
}

void clock(Canvas& c) {
    cairo_t* cr = c.cr();
    c.circle(32, 33, 25);
    c.shade(pal::cream, 32, 33, 25, 3.5);
    c.circle(32, 33, 20);
    c.stroke(withAlpha(pal::honey, 0.9), 2.5);
    for (int i = 0; i < 12; ++i) {
        double a = rad(i * 30.0);
        // Sine for x and minus cosine for y put tick 0 at twelve o'clock and run clockwise. Tick 3
        // goes from (48, 33) to (50.5, 33).
        cairo_move_to(cr, 32 + 16 * std::sin(a), 33 - 16 * std::cos(a));
        cairo_line_to(cr, 32 + 18.5 * std::sin(a), 33 - 18.5 * std::cos(a));
    }
    // The twelve ticks are one path, so a single stroke draws them all.
    c.stroke(pal::outline, 2);
    cairo_move_to(cr, 32, 33);
    cairo_line_to(cr, 32, 19);
    cairo_move_to(cr, 32, 33);
    cairo_line_to(cr, 42, 38);
    c.stroke(pal::outline, 3.5);
    // The hub goes on last, to cover the joint of the two hands.
    c.circle(32, 33, 3);
    c.fill(pal::apple);
}

void lock(Canvas& c) {
    cairo_t* cr = c.cr();
    // The half circle runs from (19, 27) over the top to (45, 27), and the line carries the right
    // leg down to y 32.
    cairo_arc(cr, 32, 27, 13, rad(180), rad(360));
    cairo_line_to(cr, 45, 32);
    c.stroke(pal::outline, 10);
    cairo_arc(cr, 32, 27, 13, rad(180), rad(360));
    cairo_line_to(cr, 45, 32);
    cairo_move_to(cr, 19, 27);
    cairo_line_to(cr, 19, 32);
    c.stroke(pal::grey, 5);
    // The body begins at y 29, above the ends of the shackle's legs, and so must be drawn after
    // them to hide those ends.
    c.roundedRect(12, 29, 40, 28, 6);
    c.shade(pal::honey, 32, 43, 24, 3.5);
    c.circle(32, 40, 4.5);
    c.fill(pal::outline);
    c.polygon({{30, 41}, {34, 41}, {35, 50}, {29, 50}});
    c.fill(pal::outline);
}

void check(Canvas& c) {
    cairo_t* cr = c.cr();
    c.circle(32, 32, 26);
    c.shade(pal::leaf, 32, 32, 26, 3.5);
    // The same tick is laid twice: width 10 gives the dark edge, and width 5 the white line inside
    // it.
    cairo_move_to(cr, 19, 33);
    cairo_line_to(cr, 28, 43);
    cairo_line_to(cr, 46, 22);
    c.stroke(pal::outline, 10);
    cairo_move_to(cr, 19, 33);
    cairo_line_to(cr, 28, 43);
    cairo_line_to(cr, 46, 22);
    c.stroke(pal::white, 5);
}

void trophy(Canvas& c) {
    cairo_t* cr = c.cr();
    // Handles.
    for (int s = -1; s <= 1; s += 2) {
        // The rings are centred at x 14 and 50, the two ends of the cup's rim. The cup is painted
        // afterwards and covers their inner parts, which leaves the handles.
        cairo_arc(cr, 32 + s * 18, 22, 8, 0, 2 * kPi);
        c.stroke(pal::outline, 7);
        cairo_arc(cr, 32 + s * 18, 22, 8, 0, 2 * kPi);
        c.stroke(pal::honey, 3);
    }
    cairo_move_to(cr, 14, 10);
    cairo_line_to(cr, 50, 10);
    cairo_curve_to(cr, 50, 32, 42, 40, 32, 40);
    cairo_curve_to(cr, 22, 40, 14, 32, 14, 10);
    cairo_close_path(cr);
    c.shade(hex(0xFFCB33), 32, 24, 22, 3.5);
    c.roundedRect(27, 39, 10, 9, 1);
    c.shade(pal::honeyDark, 32, 43, 8, 3);
    c.roundedRect(18, 47, 28, 9, 3);
    c.shade(pal::soil, 32, 51, 16, 3);
    c.softStar(32, 23, 8, 3.8, 5);
    c.fill(pal::white);
    c.gloss(22, 18, 3, 6, 0.6);
}

void spoon(Canvas& c) {
    c.save();
    c.translate(32, 32);
    // The spoon is built upright around the origin and tilted as a whole by this turn.
    c.rotate(40);
    c.roundedRect(-4, -2, 8, 30, 4);
    c.shade(hex(0xD9D4CC), 0, 12, 14, 3);
    // The bowl spans y -29 to 1 and the handle starts at -2, so they overlap by 3 and no gap shows
    // at the neck.
    c.ellipse(0, -14, 11, 15);
    c.shade(hex(0xE8E4DE), 0, -14, 15, 3.5);
    c.ellipse(0, -15, 6.5, 10);
    c.fill(withAlpha(hex(0x9E968B), 0.55));
    c.gloss(-3, -19, 2.5, 5, 0.8);
    c.restore();
}

void eatBean(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 30, 32);
    // Starting from the centre makes a wedge. The arc leaves out the 70 degrees from 325 round to
    // 35, which is the open mouth facing right.
    cairo_arc(cr, 30, 32, 24, rad(35), rad(325));
    cairo_close_path(cr);
    c.shade(pal::honey, 30, 32, 24, 3.5);
    c.circle(31, 20, 4);
    c.fill(pal::outline);
    c.circle(32, 19, 1.4);
    c.fill(pal::white);
    // The bean lies in the mouth's opening, level with its corner at y 32.
    c.circle(52, 32, 4.5);
    c.shade(pal::apple, 52, 32, 4.5, 2);
}

void magicStick(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 12, 54);
    cairo_line_to(cr, 38, 26);
    c.stroke(pal::outline, 10);
    cairo_move_to(cr, 12, 54);
    cairo_line_to(cr, 38, 26);
    c.stroke(pal::plum, 5);
    // A short white band near the lower end, laid over the coloured stroke.
    cairo_move_to(cr, 17, 49);
    cairo_line_to(cr, 21, 45);
    c.stroke(pal::white, 5);
    c.softStar(42, 21, 16, 7, 5, 15);
    c.shade(hex(0xFFD23F), 42, 21, 16, 3);
    // Sparkles as x, y and outer radius. The inner radius is 0.3 of the outer one, which keeps the
    // four points thin.
    const double sp[][3] = {{14, 16, 5}, {56, 44, 4}, {24, 8, 3}};
    for (auto& s : sp) {
        c.star(s[0], s[1], s[2], s[2] * 0.3, 4);
        c.fill(pal::white, true);
        c.stroke(withAlpha(pal::outline, 0.5), 1);
    }
}

// The multiplier boost: the red multiplier badge with an upward arrow.
void boost(Canvas& c) {
    c.circle(32, 34, 23);
    c.shade(pal::apple, 32, 34, 23, 3.5);
    c.text("x2", 32, 37, 19, pal::white, 2);
    // The arrow comes last because its shaft reaches down to y 26, over the top of the badge at y
    // 11.
    c.polygon({{46, 4}, {58, 16}, {51, 16}, {51, 26}, {41, 26}, {41, 16}, {34, 16}});
    c.fill(pal::leaf, true);
    c.stroke(pal::outline, 2.5);
}

void rainbowBlock(Canvas& c) {
    // The tile leaves a margin of 5, and piece type 5 sits on it with a margin of 9, so a frame of
    // 4 shows around the piece's square.
    c.roundedRect(5, 5, 54, 54, 10);
    c.shade(pal::cream, 32, 32, 30, 3.5);
    drawPiece(c, 5, 9, 9, 46);
}

void bomb(Canvas& c) {
    // Piece type 6, with the same margin of 3 as the apple. The type numbers here must keep in
    // step with drawPiece.
    drawPiece(c, 6, 3, 3, 58);
}

void note(Canvas& c, bool off) {
    cairo_t* cr = c.cr();
    c.polygon({{24, 14}, {48, 8}, {48, 16}, {24, 22}});
    c.fill(pal::outline);
    for (double x : {24.0, 48.0}) {
        // Both stems start at y 14, inside the slanted beam's reach, and end at 42 within the note
        // heads, so the parts merge into one shape.
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x, 42);
        c.stroke(pal::outline, 4);
    }
    c.ellipse(19, 44, 7.5, 6);
    c.fill(pal::outline);
    c.ellipse(43, 40, 7.5, 6);
    c.fill(pal::outline);
    // The stroke through the note is added on top of the unchanged picture, so the on and off
    // icons match in all else.
    if (off) {
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 54, 54);
        c.stroke(pal::outline, 9);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 54, 54);
        c.stroke(pal::apple, 5);
    }
}

// A loudspeaker with two waves, or struck through.
void speaker(Canvas& c, bool off) {
    cairo_t* cr = c.cr();
    c.polygon({{12, 25}, {22, 25}, {34, 14}, {34, 50}, {22, 39}, {12, 39}});
    c.fill(pal::outline);
    for (double r : {8.0, 15.0}) {
        // A new sub-path has no current point, so the arc starts by itself instead of being joined
        // to something by a line.
        cairo_new_sub_path(cr);
        // The arcs open 0.9 radians, about 52 degrees, above and below the horizontal, on the side
        // the cone faces.
        cairo_arc(cr, 36, 32, r, -0.9, 0.9);
        c.stroke(pal::outline, 4);
    }
    if (off) {
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 54, 54);
        c.stroke(pal::outline, 9);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 54, 54);
        c.stroke(pal::apple, 5);
    }
}

void pause(Canvas& c) {
    for (double x : {19.0, 36.0}) {
        c.roundedRect(x, 16, 10, 32, 3);
        c.fill(pal::white, true);
        c.stroke(pal::outline, 3);
    }
}

void back(Canvas& c) {
    c.polygon({{12, 32}, {32, 14}, {32, 25}, {52, 25}, {52, 39}, {32, 39}, {32, 50}});
    c.fill(pal::white, true);
    c.stroke(pal::outline, 3.5);
}

void plus(Canvas& c) {
    // The arms are 12 wide and 40 long and centred on (32, 32), which lets cross turn this shape
    // without shifting it.
    c.polygon({{26, 12},
               {38, 12},
               {38, 26},
               {52, 26},
               {52, 38},
               {38, 38},
               {38, 52},
               {26, 52},
               {26, 38},
               {12, 38},
               {12, 26},
               {26, 26}});
    c.fill(pal::white, true);
    c.stroke(pal::outline, 3.5);
}

void cross(Canvas& c) {
    c.save();
    // Moving the centre to the origin, turning and moving back makes the plus spin in place. The
    // cross thus follows any change made to plus.
    c.translate(32, 32);
    c.rotate(45);
    c.translate(-32, -32);
    plus(c);
    c.restore();
}

} // namespace

void drawGoldStar(Canvas& c, double cx, double cy, double r, bool lit) {
    // The inner radius is half the outer one, lit or not, so a star keeps its shape when it
    // changes state.
    c.softStar(cx, cy, r, r * 0.5, 5);
    if (lit) {
        c.fillRadial(hex(0xFFF6B0), hex(0xF2A516), cx - r * 0.25, cy - r * 0.3, cx, cy, r * 1.1, true);
        // The outline grows with the star but stays at 2 or more, a floor that takes over when r
        // is below about 16.7.
        c.stroke(pal::outline, std::max(2.0, r * 0.12));
        c.gloss(cx - r * 0.28, cy - r * 0.3, r * 0.18, r * 0.13, 0.8);
    } else {
        // The empty socket has the same light direction in dull colours, and no gloss.
        c.fillRadial(hex(0xC9B9A0), hex(0x8C7A66), cx - r * 0.25, cy - r * 0.3, cx, cy, r * 1.1, true);
        c.stroke(withAlpha(pal::outline, 0.8), std::max(2.0, r * 0.12));
    }
}

void drawIcon(Canvas& c, Icon icon, double x, double y, double size) {
    c.save();
    // Translate comes before scale, so x and y stay in the caller's units. At size 32 the scale is
    // 0.5 and the box centre (32, 32) lands at (x + 16, y + 16).
    c.translate(x, y);
    c.scale(size / 64.0, size / 64.0);
    // There is no default case, so a new Icon value needs its own entry here or nothing is drawn.
    // Cases leave by break, not return, so that the restore at the end is reached.
    switch (icon) {
    case Icon::Heart:
        heart(c);
        break;
    case Icon::BrokenHeart:
        brokenHeart(c);
        break;
    case Icon::Apple:
        apple(c);
        break;
    case Icon::Diamond:
        diamond(c);
        break;
    case Icon::Moves:
        moves(c);
        break;
    case Icon::Clock:
        clock(c);
        break;
    case Icon::Lock:
        lock(c);
        break;
    case Icon::Check:
        check(c);
        break;
    case Icon::Trophy:
        trophy(c);
        break;
    case Icon::StarOn:
        // Lit and unlit stars share centre and radius, so one can replace the other without a
        // jump.
        drawGoldStar(c, 32, 34, 29, true);
        break;
    case Icon::StarOff:
        drawGoldStar(c, 32, 34, 29, false);
        break;
    case Icon::Spoon:
        spoon(c);
        break;
    case Icon::EatBean:
        eatBean(c);
        break;
    case Icon::MagicStick:
        magicStick(c);
        break;
    case Icon::Boost:
        boost(c);
        break;
    case Icon::RainbowBlock:
        rainbowBlock(c);
        break;
    case Icon::Bomb:
        bomb(c);
        break;
    case Icon::Note:
        note(c, false);
        break;
    case Icon::NoteOff:
        note(c, true);
        break;
    case Icon::Speaker:
        speaker(c, false);
        break;
    case Icon::SpeakerOff:
        speaker(c, true);
        break;
    case Icon::Pause:
        pause(c);
        break;
    case Icon::Back:
        back(c);
        break;
    case Icon::Plus:
        plus(c);
        break;
    case Icon::Cross:
        cross(c);
        break;
    }
    c.restore();
}

} // namespace bake
