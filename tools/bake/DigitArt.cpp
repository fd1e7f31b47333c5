/*
 * Draws the digit atlases as strips of 11 equal cells and writes them as PNG files under the given
 * root. bakeDigits walks a table of styles, makes a canvas sized from the style's cell and hands
 * both to drawGlyphs, which outlines and then fills one glyph per cell.
 */
#include "tools/bake/DigitArt.h"

#include "tools/bake/Canvas.h"

#include <cairo.h>

#include <algorithm>

namespace bake {

namespace {

struct DigitStyle {
    const char* file;
    int glyphWidth;
    int glyphHeight;
    Rgba top;    // fill at the top of a glyph
    Rgba bottom; // fill at its foot
    double outline;
    bool timesSign; // ":" is drawn as the multiplier sign
};

void drawGlyphs(Canvas& c, const DigitStyle& st) {
    cairo_t* cr = c.cr();
    const char* glyphs[11] = {
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", st.timesSign ? "\xC3\x97" : ":"};
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The digits' ink is about 0.73 em tall; fit it inside the glyph box with the outline.
    const double pad = st.outline + 0.5;
    // In a 24 x 26 cell with outline 2.2, pad is 2.7, which leaves 20.6 pixels for the ink and
    // gives a font size of about 28.2.
    const double inkHeight = st.glyphHeight - 2 * pad;
    double size = inkHeight / 0.73;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    // The measured "0" corrects the 0.73 estimate, and its scale serves all 11 glyphs. sx is
    // capped at sy, so digits may be squeezed into a narrow cell but are not widened.
    double sy = inkHeight / zero.height;
    double sx = std::min(sy, (st.glyphWidth - 2 * pad) / zero.width);
    for (int i = 0; i < 11; ++i) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, glyphs[i], &ext);
        double cx = i * st.glyphWidth + st.glyphWidth / 2.0;
        double cy = st.glyphHeight / 2.0;
        c.save();
        c.translate(cx, cy);
        c.scale(sx, sy);
        cairo_new_path(cr);
        // Taking off the bearings centres the ink itself on the origin, so narrow glyphs sit in
        // mid-cell.
        cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
        cairo_text_path(cr, glyphs[i]);
        c.restore();
        // The path keeps device coordinates, so the outline width is in pixels.
        if (st.outline > 0) {
            cairo_set_source_rgba(cr, pal::outline.r, pal::outline.g, pal::outline.b, 1);
            // A stroke straddles its path and the fill below covers the inner half, so twice the
            // width leaves the wanted outline outside.
            cairo_set_line_width(cr, st.outline * 2);
            cairo_stroke_preserve(cr);
        }
        c.fillVertical(st.top, st.bottom, 0, st.glyphHeight);
    }
}

} // namespace

bool bakeDigits(const std::string& root) {
    const Rgba gold0 = hex(0xFFF2A8), gold1 = hex(0xF5A81E);
    const DigitStyle styles[] = {
        {"number/zi0.png", 24, 26, pal::white, hex(0xFFF0C8), 2.2, false},
        {"number/zi1.png", 23, 33, gold0, gold1, 2.4, false},
        {"number/shuzi.png", 8, 13, pal::white, pal::white, 0.7, true},
        {"number/levshuzi.png", 29, 39, pal::white, hex(0xFFE9B0), 2.8, false},
        {"num/number4.png", 45, 62, gold0, gold1, 3.5, false},
        {"qd/SZ_1.png", 20, 24, pal::white, hex(0xFFF0C8), 2.0, false},
        {"qd/SZ_2.png", 20, 24, hex(0xC9F59A), pal::leaf, 2.0, false},
    };
    bool ok = true;
    for (const DigitStyle& st : styles) {
        Canvas c(11 * st.glyphWidth, st.glyphHeight);
        drawGlyphs(c, st);
        // The write comes before the test of ok, so a failed atlas does not stop the later ones.
        ok = c.writePng(root + "/" + st.file) && ok;
    }
    return ok;
}

} // namespace bake
