/*
 * Paints the interface pictures as vector shapes and saves them as PNG files under one root
 * folder. bakeUi walks tables that pair an image with a colour or icon and hands a paint function
 * to write, which makes a canvas of the image's size, runs the painter and saves the result. The
 * painters share only the canvas and its current path: a shape is set, often filled with the path
 * kept, then stroked. The order of calls therefore decides both what lies on top and which shape
 * gets the outline.
 */
#include "tools/bake/UiArt.h"

#include "tools/bake/ArtNames.h"
#include "tools/bake/IconArt.h"

#include <cairo.h>

#include <functional>

namespace bake {

namespace {

using art::ArtImage;

// The painter runs before this returns, so the lambdas in bakeUi can capture loop variables by
// reference. The image gives both the canvas size and the file name, and painters read the size
// back from the canvas.
bool write(const std::string& root, const ArtImage& img, const std::function<void(Canvas&)>& paint) {
    Canvas c(img.width, img.height);
    paint(c);
    return c.writePng(root + "/" + img.name);
}

// A round button of `colour` with an icon in it; pressed sinks it and darkens it a little.
void roundButton(Canvas& c, const Rgba& colour, Icon icon, bool pressed, double iconScale = 0.62) {
    const double s = c.width();
    // On a 100 px canvas lip is 7 and r is 44.5: the dark base spans y 9 to 98 and the raised face
    // 2 to 91, so 7 px of base show below it. Pressed moves the face down by 4.9 and leaves about
    // 2 px. The 2 px margin keeps the 3.5 px outline, half of which falls outside the shape,
    // within the picture.
    const double lip = s * 0.07;
    const double r = (s - 4 - lip) / 2;
    const double cx = s / 2;
    const double off = pressed ? lip * 0.7 : 0;
    Rgba face = pressed ? darker(colour, 0.12) : colour;
    c.circle(cx, 2 + r + lip, r);
    c.fill(darker(colour, 0.45), true);
    c.stroke(pal::outline, 3.5);
    c.circle(cx, 2 + r + off, r);
    // The light spot lies up and left of the face's centre. Its position includes off, as do the
    // gloss and the icon, so the whole face sinks together while the base stays put.
    c.fillRadial(lighter(face, 0.35), darker(face, 0.12), cx - r * 0.3, 2 + r * 0.6 + off, cx, 2 + r + off,
                 r * 1.2, true);
    c.stroke(pal::outline, 3.5);
    c.gloss(cx - r * 0.35, 2 + r * 0.55 + off, r * 0.32, r * 0.2, 0.5);
    // The icon's side is a share of the face's diameter: about 55 px of 89 on a 100 px canvas at
    // the default scale.
    double is = r * 2 * iconScale;
    drawIcon(c, icon, cx - is / 2, 2 + r + off - is / 2, is);
}

// A prop or booster: the icon in a cream disc with a coloured rim.
void propFace(Canvas& c, const Rgba& rim, Icon icon, const char* badge = nullptr) {
    const double s = c.width();
    // This dark disc reaches 3 px lower than the rim disc painted over it, which leaves a thin
    // shadow along the bottom.
    c.circle(s / 2, s / 2 + 1.5, s / 2 - 3);
    c.fill(darker(rim, 0.4));
    c.circle(s / 2, s / 2 - 1, s / 2 - 3.5);
    c.fillRadial(lighter(rim, 0.35), rim, s * 0.35, s * 0.3, s / 2, s / 2, s * 0.55, true);
    c.stroke(pal::outline, 3.5);
    // The radius is 7.5 px less than the rim disc's, so the coloured ring keeps that width
    // whatever the canvas size.
    c.circle(s / 2, s / 2 - 1, s / 2 - 11);
    c.fillRadial(pal::white, pal::cream, s * 0.4, s * 0.35, s / 2, s / 2, s * 0.4, true);
    c.stroke(withAlpha(pal::outline, 0.7), 2);
    const double is = s * 0.58;
    drawIcon(c, icon, (s - is) / 2, (s - is) / 2 - 1, is);
    // The props pass no badge and get no text. For the boosters it is drawn last, so that it lies
    // over the icon.
    if (badge)
        c.text(badge, s * 0.5, s * 0.78, s * 0.22, pal::white, 2.5);
}

// The lock and the horns are separate additions to the same disc, so both flags could be set
// together, though bakeUi sets at most one. The base disc is the face moved down by 3 px, which
// makes the dark edge below it.
void levelButton(Canvas& c, const Rgba& colour, bool locked, bool boss) {
    const double s = c.width();
    c.circle(s / 2, s / 2 + 3, s / 2 - 3);
    c.fill(darker(colour, 0.45), true);
    c.stroke(pal::outline, 3);
    c.circle(s / 2, s / 2, s / 2 - 3);
    c.fillRadial(lighter(colour, 0.4), darker(colour, 0.1), s * 0.38, s * 0.3, s / 2, s / 2, s * 0.6, true);
    c.stroke(pal::outline, 3);
    c.circle(s / 2, s / 2, s / 2 - 8);
    c.stroke(withAlpha(pal::white, 0.45), 2);
    if (locked)
        drawIcon(c, Icon::Lock, s * 0.25, s * 0.22, s * 0.5);
    if (boss) {
        // Two little horns: the boss waits here.
        cairo_t* cr = c.cr();
        for (int k = -1; k <= 1; k += 2) {
            // k picks the side and also pushes the tip outward. On a 100 px canvas the left horn
            // is centred on x 24 with its tip at 17, and the right one on 76 with its tip at 83.
            // The heights are fixed pixels, so the horns stay at the top edge at other sizes.
            double bx = s / 2 + k * s * 0.26;
            cairo_move_to(cr, bx - 5, 9);
            cairo_line_to(cr, bx + k * 7, -1 + 2);
            cairo_line_to(cr, bx + 5, 7);
            cairo_close_path(cr);
            c.fill(pal::cream, true);
            c.stroke(pal::outline, 2.2);
        }
    }
}

// The corner radius is half the height, which turns the short sides into half circles, so w should
// be at least h. An outline of 0 means none.
void pill(Canvas& c, double x, double y, double w, double h, const Rgba& top, const Rgba& bottom,
          double outline) {
    c.roundedRect(x, y, w, h, h / 2);
    c.fillVertical(top, bottom, y, y + h, true);
    // The fill above keeps the path for the stroke. Without an outline nothing would use it up, so
    // it is cleared instead of staying current for the next drawing call.
    if (outline > 0)
        c.stroke(pal::outline, outline);
    else
        cairo_new_path(c.cr());
}

void woodBar(Canvas& c, double y, double h, bool roundBottom) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const Rgba wood = hex(0xD9954A);
    // The shape overshoots the canvas by 40 px on the left and right, which puts its 34 px corners
    // out of sight. It also runs 40 px further up for roundBottom, or down otherwise, so with the
    // y and h that bakeUi passes only one long edge of the outline shows.
    c.roundedRect(-40, roundBottom ? y - 40 : y, w + 80, h + 40, 34);
    c.fillVertical(lighter(wood, 0.25), darker(wood, 0.1), y, y + h, true);
    c.stroke(pal::outline, 4);
    // Grain.
    for (int i = 1; i < 4; ++i) {
        // The three lines sit at the quarters of the height, so for h 80 they lie 20, 40 and 60 px
        // below y. The control points bend each one slightly up and then down.
        double gy = y + h * i / 4.0;
        cairo_move_to(cr, 30, gy);
        cairo_curve_to(cr, 150, gy - 4, 360, gy + 4, w - 30, gy);
        c.stroke(withAlpha(darker(wood, 0.2), 0.35), 2);
    }
    // The inner line is h - 24 high and stays 14 px from the edge that shows: starting at y + 10
    // it ends 14 px above the bottom, and starting at y + 14 it leaves 14 px at the top.
    c.roundedRect(18, roundBottom ? y + 10 : y + 14, w - 36, h - 24, 24);
    c.stroke(withAlpha(lighter(wood, 0.5), 0.6), 2);
}

} // namespace

void drawButton(Canvas& c, double x, double y, double w, double h, const Rgba& colour, bool pressed) {
    // The lip is a fixed height here, while roundButton scales it with the canvas.
    const double lip = 7;
    const double r = (h - lip) * 0.45;
    const double off = pressed ? 4 : 0;
    Rgba face = pressed ? darker(colour, 0.1) : colour;
    // Base and face have the same size. For h 100 at y 0 the base spans 9 to 98 and the raised
    // face 2 to 91, so the base shows as a 7 px lip. Only the face gets off, so pressing narrows
    // the lip without moving the button's footprint. h must be more than 11 for the shapes to have
    // any height.
    c.roundedRect(x + 2, y + 2 + lip, w - 4, h - 4 - lip, r);
    c.fill(darker(colour, 0.45), true);
    c.stroke(pal::outline, 3.5);
    c.roundedRect(x + 2, y + 2 + off, w - 4, h - 4 - lip, r);
    // The gradient's ends move with off, so a pressed face keeps the same shading over its height,
    // only darker.
    c.fillVertical(lighter(face, 0.3), darker(face, 0.08), y + 2 + off, y + h - lip - 2 + off, true);
    c.stroke(pal::outline, 3.5);
    // Shine along the top half.
    c.roundedRect(x + 12, y + 7 + off, w - 24, (h - lip) * 0.32, (h - lip) * 0.16);
    c.fill(withAlpha(pal::white, 0.35));
}

void drawPanel(Canvas& c, double x, double y, double w, double h) {
    // The shadow comes first because the body must cover it. It ends at y + h - 2 and the body at
    // y + h - 6, so 4 px of it show below the panel.
    c.roundedRect(x + 2, y + 8, w - 4, h - 10, 30);
    c.fill(withAlpha(pal::outline, 0.35));
    c.roundedRect(x + 2, y + 2, w - 4, h - 8, 30);
    c.fillVertical(pal::white, pal::cream, y, y + h * 0.4, true);
    c.stroke(pal::outline, 4);
    // The radius shrinks as the rims move inward, from 30 to 22 to 19, so that the curves follow
    // one another round the corners.
    c.roundedRect(x + 12, y + 12, w - 24, h - 28, 22);
    c.stroke(pal::honey, 3);
    c.roundedRect(x + 16, y + 16, w - 32, h - 36, 19);
    c.stroke(withAlpha(pal::creamDark, 0.8), 1.5);
}

void drawRibbon(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    const double tail = h * 0.45;
    // Folded ends behind the band.
    for (int k = 0; k < 2; ++k) {
        // With x 0, w 400 and h 100, tail is 45: the left end runs from 0 to 72 with its notch at
        // 27, and the right end from 328 to 400 with its notch at 373. The band covers 45 to 355,
        // so each end reaches 27 px beneath it and no gap shows.
        double ex = k ? x + w - tail * 1.6 : x;
        double fx = k ? x + w : x;
        double inx = k ? ex : ex + tail * 1.6;
        cairo_move_to(cr, inx, y + h * 0.3);
        cairo_line_to(cr, fx, y + h * 0.3);
        cairo_line_to(cr, k ? fx - tail * 0.6 : fx + tail * 0.6, y + h * 0.62);
        cairo_line_to(cr, fx, y + h * 0.95);
        cairo_line_to(cr, inx, y + h * 0.95);
        cairo_close_path(cr);
        c.fill(pal::appleDark, true);
        c.stroke(pal::outline, 3.5);
    }
    // The band stops near 0.78 of the height while the ends reach 0.95, so they hang below it. The
    // light line inside needs w to be more than 0.9 h + 16, or its width is no longer positive.
    c.roundedRect(x + tail, y + 2, w - 2 * tail, h * 0.78, 12);
    c.fillVertical(lighter(pal::apple, 0.2), darker(pal::apple, 0.1), y, y + h * 0.8, true);
    c.stroke(pal::outline, 3.5);
    c.roundedRect(x + tail + 8, y + 8, w - 2 * tail - 16, h * 0.78 - 12, 8);
    c.stroke(withAlpha(pal::white, 0.35), 2);
}

bool bakeUi(const std::string& root) {
    using namespace art;
    // In the assignments below write stands to the left of &&, so it is called even when ok is
    // already false. With the order swapped, the first failure would skip the pictures after it.
    // One failure still makes the final result false.
    bool ok = true;
    struct Face {
        ArtImage up, down;
        Rgba colour;
    };
    const Face faces[] = {
        {kButtonGreen, kButtonGreenDown, pal::leaf},
        {kButtonRed, kButtonRedDown, pal::apple},
        {kButtonHoney, kButtonHoneyDown, pal::honey},
        {kButtonSmallGreen, kButtonSmallGreenDown, pal::leaf},
        {kButtonSmallHoney, kButtonSmallHoneyDown, pal::honey},
    };
    for (const Face& f : faces) {
        ok = write(root, f.up,
                   [&](Canvas& c) { drawButton(c, 0, 0, c.width(), c.height(), f.colour, false); }) &&
             ok;
        ok = write(root, f.down,
                   [&](Canvas& c) { drawButton(c, 0, 0, c.width(), c.height(), f.colour, true); }) &&
             ok;
    }
    // The grey buttons get a single picture, with no pressed counterpart.
    for (const ArtImage& g : {kButtonGrey, kButtonSmallGrey})
        ok =
            write(root, g, [](Canvas& c) { drawButton(c, 0, 0, c.width(), c.height(), pal::grey, false); }) &&
            ok;

    struct Round {
        ArtImage img;
        Rgba colour;
        Icon icon;
        bool pressed;
    };
    // Close, pause, back and plus come in raised and pressed pairs. Music and sound have on and
    // off pictures instead, which differ in colour and icon and are both drawn raised.
    const Round rounds[] = {
        {kButtonClose, pal::apple, Icon::Cross, false},
        {kButtonCloseDown, pal::apple, Icon::Cross, true},
        {kButtonPause, pal::leaf, Icon::Pause, false},
        {kButtonPauseDown, pal::leaf, Icon::Pause, true},
        {kButtonBack, pal::honey, Icon::Back, false},
        {kButtonBackDown, pal::honey, Icon::Back, true},
        {kButtonPlus, pal::leaf, Icon::Plus, false},
        {kButtonPlusDown, pal::leaf, Icon::Plus, true},
        {kButtonMusicOn, pal::sky, Icon::Note, false},
        {kButtonMusicOff, pal::grey, Icon::NoteOff, false},
        {kButtonSoundOn, pal::sky, Icon::Speaker, false},
        {kButtonSoundOff, pal::grey, Icon::SpeakerOff, false},
    };
    for (const Round& r : rounds)
        ok = write(root, r.img, [&](Canvas& c) { roundButton(c, r.colour, r.icon, r.pressed); }) && ok;

    // Icons and kProps are matched by index, so both must keep the same order, and adding a prop
    // means changing the array size and the loop bound too.
    const Icon propIcons[5] = {Icon::Spoon, Icon::EatBean, Icon::MagicStick, Icon::Boost, Icon::RainbowBlock};
    for (int i = 0; i < 5; ++i)
        ok = write(root, kProps[i], [&](Canvas& c) { propFace(c, pal::honey, propIcons[i]); }) && ok;
    ok = write(root, kBooster0, [](Canvas& c) { propFace(c, pal::sky, Icon::Moves, "+5"); }) && ok;
    ok = write(root, kBooster1, [](Canvas& c) { propFace(c, pal::sky, Icon::Spoon, "+1"); }) && ok;
    ok = write(root, kBooster2, [](Canvas& c) { propFace(c, pal::sky, Icon::Bomb, "x3"); }) && ok;

    struct Plain {
        ArtImage img;
        Icon icon;
    };
    const Plain icons[] = {{kIconLife, Icon::Heart},      {kIconApple, Icon::Apple},
                           {kIconDiamond, Icon::Diamond}, {kIconMoves, Icon::Moves},
                           {kIconClock, Icon::Clock},     {kIconLock, Icon::Lock},
                           {kIconCheck, Icon::Check},     {kIconBrokenHeart, Icon::BrokenHeart},
                           {kIconTrophy, Icon::Trophy},   {kStarOn, Icon::StarOn},
                           {kStarOff, Icon::StarOff}};
    // The width alone sets the icon's size, so these images are expected to be square.
    for (const Plain& p : icons)
        ok = write(root, p.img, [&](Canvas& c) { drawIcon(c, p.icon, 0, 0, c.width()); }) && ok;

    for (const ArtImage& p : {kPanelLarge, kPanelMedium, kPanelSmall})
        ok = write(root, p, [](Canvas& c) { drawPanel(c, 0, 0, c.width(), c.height()); }) && ok;
    ok = write(root, kRibbon, [](Canvas& c) { drawRibbon(c, 0, 0, c.width(), c.height()); }) && ok;
    for (const ArtImage& p : {kInsetRow, kInsetBox})
        ok =
            write(root, p,
                  [](Canvas& c) {
                      c.roundedRect(2, 2, c.width() - 4, c.height() - 4, 16);
                      // The shade is darkest at the top and ends at half height, and a thin light
                      // line follows at the bottom. This reverses the light on the buttons, so the
                      // box looks sunken.
                      c.fillVertical(darker(pal::creamDark, 0.12), pal::creamDark, 0, c.height() * 0.5, true);
                      c.stroke(withAlpha(pal::outline, 0.6), 2.5);
                      c.roundedRect(5, c.height() - 9, c.width() - 10, 4, 2);
                      c.fill(withAlpha(pal::white, 0.5));
                  }) &&
            ok;

    // The bars hang over opposite edges of their pictures. The top one ends 6 px above the
    // picture's lower edge, and the bottom one starts at y 4 and runs out below.
    ok = write(root, kHudTop, [](Canvas& c) { woodBar(c, -2, c.height() - 4, true); }) && ok;
    ok = write(root, kHudBottom, [](Canvas& c) { woodBar(c, 4, c.height(), false); }) && ok;
    ok = write(root, kMovesBadge,
               [](Canvas& c) {
                   const double s = c.width();
                   c.circle(s / 2, s / 2, s / 2 - 3);
                   c.fillRadial(lighter(pal::honey, 0.4), pal::honeyDark, s * 0.4, s * 0.3, s / 2, s / 2,
                                s * 0.6, true);
                   c.stroke(pal::outline, 4);
                   // The plum disc's radius is 10 px less than the honey disc's, which leaves a
                   // honey ring of that width.
                   c.circle(s / 2, s / 2, s / 2 - 13);
                   c.fillRadial(lighter(pal::plum, 0.3), darker(pal::plum, 0.2), s * 0.4, s * 0.35, s / 2,
                                s / 2, s * 0.45, true);
                   c.stroke(pal::outline, 3);
                   c.gloss(s * 0.38, s * 0.3, s * 0.16, s * 0.08, 0.45);
               }) &&
         ok;
    ok = write(root, kGoalSlot,
               [](Canvas& c) {
                   c.roundedRect(3, 3, c.width() - 6, c.height() - 6, 18);
                   c.fillVertical(pal::cream, pal::creamDark, 0, c.height(), true);
                   c.stroke(pal::outline, 3);
                   c.roundedRect(8, 8, c.width() - 16, c.height() - 16, 13);
                   c.stroke(withAlpha(pal::honey, 0.7), 2);
               }) &&
         ok;
    ok = write(root, kBarFrame,
               [](Canvas& c) {
                   // The 2 px inset leaves room for the half of the 3.5 px outline that falls
                   // outside the shape.
                   pill(c, 2, 2, c.width() - 4, c.height() - 4, darker(pal::creamDark, 0.3),
                        darker(pal::creamDark, 0.1), 3.5);
               }) &&
         ok;
    for (const auto& [img, colour] : {std::pair{kBarFill, pal::leaf}, std::pair{kBarFillRed, pal::apple}})
        ok = write(root, img,
                   [&](Canvas& c) {
                       // The fill reaches the canvas edges and has no outline, as the frame is a
                       // picture of its own.
                       pill(c, 0, 0, c.width(), c.height(), lighter(colour, 0.35), darker(colour, 0.1), 0);
                       c.roundedRect(8, 4, c.width() - 16, c.height() * 0.3, c.height() * 0.15);
                       c.fill(withAlpha(pal::white, 0.45));
                   }) &&
             ok;
    ok = write(root, kCounterPill,
               [](Canvas& c) {
                   // Both gradient colours carry the same alpha, so whatever lies behind the pill
                   // shows through evenly.
                   pill(c, 2, 2, c.width() - 4, c.height() - 4, withAlpha(darker(pal::soil, 0.2), 0.85),
                        withAlpha(darker(pal::soil, 0.35), 0.85), 3);
                   c.roundedRect(8, c.height() * 0.22, c.width() - 16, 3, 1.5);
                   c.fill(withAlpha(pal::white, 0.2));
               }) &&
         ok;

    ok = write(root, kMapDot,
               [](Canvas& c) {
                   // These are fixed pixels, not shares of the canvas, so a new size for kMapDot
                   // needs new numbers here.
                   c.ellipse(12, 13, 10, 8);
                   c.fillRadial(pal::white, pal::creamDark, 9, 9, 12, 13, 12, true);
                   c.stroke(withAlpha(pal::outline, 0.8), 2.2);
               }) &&
         ok;
    ok = write(root, kLevelOpen, [](Canvas& c) { levelButton(c, pal::leaf, false, false); }) && ok;
    ok = write(root, kLevelLocked, [](Canvas& c) { levelButton(c, pal::grey, true, false); }) && ok;
    ok = write(root, kLevelBoss, [](Canvas& c) { levelButton(c, pal::plum, false, true); }) && ok;
    return ok;
}

} // namespace bake
