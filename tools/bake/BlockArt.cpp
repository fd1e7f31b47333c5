#include "tools/bake/BlockArt.h"

#include "tools/bake/Canvas.h"

#include "game/data/BlockKinds.h"

#include <cairo.h>

namespace bake {

namespace {

constexpr int kCell = 58;

void checker(Canvas& c, const Rgba& tone) {
    c.roundedRect(0, 0, kCell, kCell, 0);
    c.fill(tone);
    // A faint inner bevel so the cells read without drawing a grid.
    c.roundedRect(3, 3, kCell - 6, kCell - 6, 6);
    c.fill(withAlpha(pal::white, 0.18));
}

// The strip's profile is the same seen from either side (dark, honey, light, honey, dark), because
// the board lays it unturned along both the top and the bottom of the cells.
void outlineStrip(Canvas& c) {
    const int t = kOutlineThickness;
    c.roundedRect(0, 0, kCell, t, 0);
    c.fill(pal::outline);
    c.roundedRect(0, 2, kCell, t - 4, 0);
    c.fill(pal::honeyDark);
    c.roundedRect(0, 3, kCell, t - 6, 0);
    c.fill(lighter(pal::honey, 0.3));
}

// The corner joins two strips at right angles, its outer edges at the top and the left; the same
// picture closes an outer corner of the board and fills where two strips meet inside a hole.
void outlineCorner(Canvas& c) {
    const int t = kOutlineThickness;
    c.roundedRect(0, 0, t, t, 0);
    c.fill(pal::outline);
    c.roundedRect(2, 2, t - 2, t - 2, 0);
    c.fill(pal::honeyDark);
    c.roundedRect(3, 3, t - 3, 2, 0);
    c.fill(lighter(pal::honey, 0.3));
    c.roundedRect(3, 3, 2, t - 3, 0);
    c.fill(lighter(pal::honey, 0.3));
    c.roundedRect(t - 2, t - 2, 2, 2, 0);
    c.fill(pal::outline);
}

void soil(Canvas& c, double inset) {
    cairo_t* cr = c.cr();
    double s = kCell - 2 * inset;
    c.roundedRect(inset, inset, s, s, 10);
    c.fillRadial(lighter(pal::soil, 0.15), pal::soilDark, 22, 18, 29, 29, 40, true);
    c.stroke(pal::outline, 2.5);
    // Clods and pebbles at fixed places.
    const double specks[][3] = {{12, 14, 2.6}, {22, 9, 1.6},  {44, 12, 2.2}, {49, 27, 1.8}, {9, 31, 2.0},
                                {15, 47, 2.4}, {29, 50, 1.5}, {46, 46, 2.6}, {36, 8, 1.3},  {8, 22, 1.2},
                                {51, 38, 1.3}, {23, 40, 1.4}, {38, 34, 1.7}, {30, 20, 1.5}};
    for (auto& p : specks) {
        if (p[0] < inset + 3 || p[0] > kCell - inset - 3 || p[1] < inset + 3 || p[1] > kCell - inset - 3)
            continue;
        c.circle(p[0], p[1], p[2]);
        c.fill(withAlpha(pal::outline, 0.55));
        c.circle(p[0] - 0.6, p[1] - 0.6, p[2] * 0.45);
        c.fill(withAlpha(lighter(pal::soil, 0.5), 0.8));
    }
    // A tuft of grass on the upper corners.
    for (double gx : {inset + 6.0, kCell - inset - 10.0}) {
        cairo_move_to(cr, gx, inset + 4);
        cairo_line_to(cr, gx - 2, inset - 2);
        cairo_move_to(cr, gx + 2, inset + 4);
        cairo_line_to(cr, gx + 3, inset - 3);
        cairo_move_to(cr, gx + 4, inset + 4);
        cairo_line_to(cr, gx + 7, inset - 1);
        c.stroke(pal::outline, 3.6);
        cairo_move_to(cr, gx, inset + 4);
        cairo_line_to(cr, gx - 2, inset - 2);
        cairo_move_to(cr, gx + 2, inset + 4);
        cairo_line_to(cr, gx + 3, inset - 3);
        cairo_move_to(cr, gx + 4, inset + 4);
        cairo_line_to(cr, gx + 7, inset - 1);
        c.stroke(pal::leaf, 1.6);
    }
}

// The multiplier floor: a honeycomb tile with a bright rim.
void multiFloor(Canvas& c) {
    c.roundedRect(1.5, 1.5, kCell - 3, kCell - 3, 8);
    c.fillRadial(lighter(pal::honey, 0.45), pal::honey, 20, 18, 29, 29, 42, true);
    c.stroke(pal::honeyDark, 3);
    c.save();
    c.roundedRect(4, 4, kCell - 8, kCell - 8, 6);
    c.clip();
    for (int row = -1; row < 6; ++row)
        for (int col = -1; col < 6; ++col) {
            double cx = col * 13.0 + ((row % 2 == 0) ? 0 : 6.5) + 3;
            double cy = row * 11.3 + 3;
            c.regularPolygon(cx, cy, 6.2, 6, 0);
            c.stroke(withAlpha(pal::honeyDark, 0.55), 1.3);
        }
    c.restore();
    c.roundedRect(4, 4, kCell - 8, kCell - 8, 6);
    c.stroke(withAlpha(pal::white, 0.6), 1.5);
}

void ice(Canvas& c) {
    cairo_t* cr = c.cr();
    c.roundedRect(2, 2, kCell - 4, kCell - 4, 9);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kCell, kCell);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.93, 0.99, 1.0, 0.82);
    cairo_pattern_add_color_stop_rgba(p, 0.55, pal::ice.r, pal::ice.g, pal::ice.b, 0.70);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.80, 0.95, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.stroke(pal::skyDark, 2.5);
    // Facets and shine.
    c.roundedRect(6, 6, kCell - 12, kCell - 12, 6);
    c.stroke(withAlpha(pal::white, 0.7), 1.5);
    cairo_move_to(cr, 11, 25);
    cairo_line_to(cr, 25, 11);
    cairo_move_to(cr, 11, 34);
    cairo_line_to(cr, 34, 11);
    c.stroke(withAlpha(pal::white, 0.85), 3);
    cairo_move_to(cr, 40, 47);
    cairo_line_to(cr, 47, 40);
    c.stroke(withAlpha(pal::white, 0.6), 2);
    cairo_move_to(cr, 31, 40);
    cairo_line_to(cr, 37, 34);
    cairo_line_to(cr, 36, 28);
    c.stroke(withAlpha(pal::skyDark, 0.5), 1.2);
}

// A wooden lock frame around the rim; the piece inside covers the middle.
void lockFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rgba wood = hex(0xB8702F);
    c.roundedRect(1.5, 1.5, kCell - 3, kCell - 3, 8);
    c.roundedRect(10, 10, kCell - 20, kCell - 20, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.fillRadial(lighter(wood, 0.3), darker(wood, 0.2), 18, 14, 29, 29, 42, true);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    c.stroke(pal::outline, 2.5);
    // Grain lines along each side.
    cairo_move_to(cr, 12, 5.5);
    cairo_line_to(cr, 46, 5.5);
    cairo_move_to(cr, 12, 52.5);
    cairo_line_to(cr, 46, 52.5);
    cairo_move_to(cr, 5.5, 12);
    cairo_line_to(cr, 5.5, 46);
    cairo_move_to(cr, 52.5, 12);
    cairo_line_to(cr, 52.5, 46);
    c.stroke(withAlpha(lighter(wood, 0.45), 0.9), 1.4);
    // Iron corner plates with a bolt.
    const double corners[][2] = {{6, 6}, {52, 6}, {6, 52}, {52, 52}};
    for (auto& k : corners) {
        c.roundedRect(k[0] - 5, k[1] - 5, 10, 10, 2.5);
        c.fillRadial(hex(0xD8D2CC), hex(0x7D7268), k[0] - 2, k[1] - 2, k[0], k[1], 8, true);
        c.stroke(pal::outline, 1.8);
        c.circle(k[0], k[1], 1.6);
        c.fill(pal::outline);
    }
}

// The star block: a plum stone holding a golden star; wear 0..2 cracks the stone and dims the star.
void starBlock(Canvas& c, int wear) {
    cairo_t* cr = c.cr();
    c.roundedRect(2, 2, kCell - 4, kCell - 4, 10);
    Rgba stone = mix(pal::plum, pal::grey, 0.45 + wear * 0.12);
    c.fillRadial(lighter(stone, 0.3), darker(stone, 0.25), 20, 16, 29, 29, 42, true);
    c.stroke(pal::outline, 3);
    c.roundedRect(6, 6, kCell - 12, kCell - 12, 7);
    c.stroke(withAlpha(pal::white, 0.25), 1.5);
    Rgba gold = wear == 0 ? hex(0xFFD23F) : (wear == 1 ? hex(0xF5C23A) : hex(0xE0AE3A));
    double r = 19 - wear * 1.5;
    c.softStar(29, 30.5, r, r * 0.47, 5);
    c.fillRadial(lighter(gold, 0.5), darker(gold, 0.15), 24, 24, 29, 30, r + 4, true);
    c.stroke(pal::outline, 2.5);
    c.gloss(24, 24, 4, 3, 0.7);
    if (wear >= 1) {
        cairo_move_to(cr, 4, 18);
        cairo_line_to(cr, 11, 22);
        cairo_line_to(cr, 10, 29);
        cairo_line_to(cr, 17, 33);
        cairo_move_to(cr, 54, 42);
        cairo_line_to(cr, 46, 44);
        cairo_line_to(cr, 45, 51);
        c.stroke(pal::outline, 2);
    }
    if (wear >= 2) {
        cairo_move_to(cr, 38, 3);
        cairo_line_to(cr, 36, 10);
        cairo_line_to(cr, 41, 14);
        cairo_line_to(cr, 39, 20);
        cairo_move_to(cr, 13, 55);
        cairo_line_to(cr, 17, 47);
        cairo_line_to(cr, 24, 46);
        cairo_move_to(cr, 29, 30);
        cairo_line_to(cr, 33, 36);
        cairo_line_to(cr, 30, 42);
        c.stroke(pal::outline, 2);
        c.polygon({{2, 40}, {9, 44}, {2, 49}});
        c.fill(pal::outline);
    }
}

enum Layer { kSoil = 1, kSoilSmall = 2, kMulti = 4, kIce = 8, kFrame = 16 };

void layered(Canvas& c, int layers) {
    if (layers & kMulti)
        multiFloor(c);
    if (layers & kSoil)
        soil(c, 2);
    if (layers & kSoilSmall)
        soil(c, 6.5);
    if (layers & kIce)
        ice(c);
    if (layers & kFrame)
        lockFrame(c);
}

// The layers a block kind shows, from what the kind is: soil (thinner over a multiplier floor), the
// floor itself, ice and a frame on top.
int layersOf(const BlockKind& kind) {
    int layers = 0;
    if (kind.soil)
        layers |= kind.multiFloor ? kSoilSmall : kSoil;
    if (kind.multiFloor)
        layers |= kMulti;
    if (kind.ice)
        layers |= kIce;
    if (kind.frame)
        layers |= kFrame;
    return layers;
}

} // namespace

void drawBlockKind(Canvas& c, int kind) {
    if (kind == STAR)
        starBlock(c, 0);
    else if (isBlockKind(kind))
        layered(c, layersOf(blockKind(kind)));
}

bool bakeBlocks(const std::string& root) {
    bool ok = true;
    {
        Canvas a(kCell, kCell), b(kCell, kCell);
        checker(a, hex(0xFFF6E2, 0.94));
        checker(b, hex(0xF4E3BC, 0.94));
        ok = a.writePng(root + "/icondi/gezi_1.png") && ok;
        ok = b.writePng(root + "/icondi/gezi_2.png") && ok;
    }
    {
        Canvas strip(kCell, kOutlineThickness), corner(kOutlineThickness, kOutlineThickness);
        outlineStrip(strip);
        outlineCorner(corner);
        ok = strip.writePng(root + "/icondi/gezi_3.png") && ok;
        ok = corner.writePng(root + "/icondi/jiao.png") && ok;
    }
    // Every block kind's own picture, named by the kind; the star has its wear stages below.
    for (int kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        if (blockKind(kind).image[0] == '\0' || kind == STAR)
            continue;
        Canvas c(kCell, kCell);
        drawBlockKind(c, kind);
        ok = c.writePng(root + "/" + blockKind(kind).image) && ok;
    }
    {
        // The star block as the goal panel shows it.
        Canvas c(kCell, kCell);
        drawBlockKind(c, STAR);
        ok = c.writePng(root + "/grid/gezi5.png") && ok;
    }
    for (int wear = 0; wear < 3; ++wear) {
        Canvas c(kCell, kCell);
        starBlock(c, wear);
        ok = c.writePng(root + "/grid/star" + std::to_string(wear + 1) + ".png") && ok;
    }
    return ok;
}

} // namespace bake
