/*
 * Wraps a cairo context over one in-memory ARGB32 surface and turns shape, paint, text and
 * compositing calls into cairo operations on it. Shape calls append to the context's current path,
 * and a fill, stroke, gradient or clip then uses that path up, unless a paint call is told to keep
 * it. Transforms must be set before the shapes they should affect, because cairo fixes path points
 * as they are added. Saving and restoring covers the transform, clip, source and line width, but
 * not the path. When drawing is done, the pixels are flushed and handed to the PNG writer.
 */
#include "tools/bake/Canvas.h"
#include "tools/bake/PngFile.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace bake {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double degrees) {
    return degrees * kPi / 180.0;
}
} // namespace

// Alpha is separate from the packed number: 0xFFF3D6 becomes r = 255/255 = 1, g = 243/255 = 0.953,
// b = 214/255 = 0.839.
Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white end takes c's own alpha, so a translucent colour stays equally translucent.
Rgba lighter(const Rgba& c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
// Heads for a dark brown instead of black, which keeps shadows warm: white at t = 0.25 gives about
// (0.79, 0.77, 0.76).
Rgba darker(const Rgba& c, double t) {
    return mix(c, {0.16, 0.08, 0.04, c.a}, t);
}
Rgba withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

namespace pal {
// These are initialised at program start by calls to hex(). C++ does not fix that order across
// source files, so a namespace-scope constant elsewhere should not be computed from them; use
// inside functions is fine.
const Rgba cream = hex(0xFFF3D6);
const Rgba creamDark = hex(0xEFD9A8);
const Rgba leaf = hex(0x62BD3A);
const Rgba leafDark = hex(0x3C8A22);
const Rgba apple = hex(0xE5392C);
const Rgba appleDark = hex(0xA8201A);
const Rgba honey = hex(0xF5AE1E);
const Rgba honeyDark = hex(0xC7800C);
const Rgba plum = hex(0x8E44AD);
const Rgba plumDark = hex(0x5C2474);
const Rgba sky = hex(0x45A8E6);
const Rgba skyDark = hex(0x2570B5);
const Rgba outline = hex(0x4A2A17);
const Rgba soil = hex(0x9A6334);
const Rgba soilDark = hex(0x6B3F1D);
const Rgba ice = hex(0xBFE9FB);
const Rgba white = hex(0xFFFFFF);
const Rgba grey = hex(0xB9AFA3);
const Rgba greyDark = hex(0x7D7268);
const Rgba pink = hex(0xF48FB1);
const Rgba orange = hex(0xF07F22);
} // namespace pal

// The surface has to exist before the context, which holds because _surface is declared before
// _cr. Round joins and caps are set once here, and the stroking code relies on them for soft
// corners and line ends.
Canvas::Canvas(int width, int height)
    : _width(width), _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), _cr(cairo_create(_surface)) {
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

// Drops the two references this object owns. Copying is deleted in the class because a second
// owner would release them again.
Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap. A 30 x 12 box asked
    // for 20 gets 6, so its short ends become half circles.
    r = std::min(r, std::min(w, h) / 2);
    // Starts without a current point; otherwise cairo_arc would draw a line from the previous
    // shape. Between the four arcs that same joining line is wanted, as it forms the straight
    // sides.
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, x + w - r, y + r, r, rad(-90), 0);
    cairo_arc(_cr, x + w - r, y + h - r, r, 0, rad(90));
    cairo_arc(_cr, x + r, y + h - r, r, rad(90), rad(180));
    cairo_arc(_cr, x + r, y + r, r, rad(180), rad(270));
    cairo_close_path(_cr);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(_cr);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    // A unit circle is added under a scaled transform, which is undone before anyone strokes, so
    // the outline keeps an even width all round. Neither radius may be 0, since cairo rejects a
    // scale it cannot invert and leaves the context in an error state.
    cairo_save(_cr);
    cairo_translate(_cr, cx, cy);
    cairo_scale(_cr, rx, ry);
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(_cr);
    cairo_restore(_cr);
}

void Canvas::polygon(const std::vector<Pt>& points) {
    if (points.empty())
        return;
    cairo_move_to(_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(_cr, points[i].x, points[i].y);
    cairo_close_path(_cr);
}

void Canvas::regularPolygon(double cx, double cy, double r, int n, double degrees) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        // With y pointing down, (sin, -cos) puts angle 0 at the top and turns clockwise: n = 4
        // gives top, right, bottom, left.
        double a = rad(degrees + 360.0 * i / n);
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    polygon(pts);
}

void Canvas::star(double cx, double cy, double outer, double inner, int n, double degrees) {
    std::vector<Pt> pts;
    for (int i = 0; i < 2 * n; ++i) {
        // There are 2n corners, so the step is half of 360 / n: 36 degrees for five points, with
        // even indices on the outer radius.
        double a = rad(degrees + 180.0 * i / n);
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    polygon(pts);
}

void Canvas::softStar(double cx, double cy, double outer, double inner, int n, double degrees) {
    // Quadratic-looking corners: each point is replaced by a short curve through it.
    std::vector<Pt> pts;
    for (int i = 0; i < 2 * n; ++i) {
        double a = rad(degrees + 180.0 * i / n);
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    const size_t m = pts.size();
    auto lerp = [](Pt a, Pt b, double t) { return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    for (size_t i = 0; i < m; ++i) {
        // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        Pt prev = pts[(i + m - 1) % m], cur = pts[i], next = pts[(i + 1) % m];
        // The curve begins and ends this fraction of the way along the two edges at a corner.
        // Every edge joins an outer to an inner corner, so 0.18 + 0.12 is cut off and 70% stays
        // straight.
        double k = (i % 2 == 0) ? 0.18 : 0.12;
        Pt a = lerp(cur, prev, k), b = lerp(cur, next, k);
        if (i == 0)
            cairo_move_to(_cr, a.x, a.y);
        else
            cairo_line_to(_cr, a.x, a.y);
        // Both control points sit on the corner, so the curve is pulled towards it but turns
        // before reaching it.
        cairo_curve_to(_cr, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
    }
    cairo_close_path(_cr);
}

void Canvas::fill(const Rgba& c, bool keep) {
    cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a);
    keep ? cairo_fill_preserve(_cr) : cairo_fill(_cr);
}

void Canvas::stroke(const Rgba& c, double width, bool keep) {
    cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a);
    // The width is in current user units, so a scale in force at this moment thickens or thins the
    // line.
    cairo_set_line_width(_cr, width);
    keep ? cairo_stroke_preserve(_cr) : cairo_stroke(_cr);
}

void Canvas::fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(_cr, p);
    keep ? cairo_fill_preserve(_cr) : cairo_fill(_cr);
    // cairo_set_source took its own reference, so this releases just the local one. Beyond y0 and
    // y1 the end colours continue.
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(const Rgba& inner, const Rgba& outer, double lx, double ly, double cx, double cy,
                        double r, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(_cr, p);
    keep ? cairo_fill_preserve(_cr) : cairo_fill(_cr);
    cairo_pattern_destroy(p);
}

// The light spot lies up and to the left, and the gradient ends outside the shape so the rim is
// not fully dark. For r = 32 the spot is 11.2 left and 12.8 up, and the gradient radius is 40. The
// fill keeps the path for the outline; with no outline it must be cleared by hand, or it would
// leak into the next shape.
void Canvas::shade(const Rgba& base, double cx, double cy, double r, double outline) {
    fillRadial(lighter(base, 0.35), darker(base, 0.25), cx - r * 0.35, cy - r * 0.4, cx, cy, r * 1.25, true);
    if (outline > 0)
        stroke(pal::outline, outline);
    else
        cairo_new_path(_cr);
}

// The gradient is set under the same scale as the circle, so the fade follows the ellipse. Call it
// with no kept path pending, since the arc would be added to that path and both filled.
void Canvas::gloss(double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(_cr);
    cairo_translate(_cr, cx, cy);
    cairo_scale(_cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(_cr, p);
    cairo_arc(_cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(_cr);
    cairo_pattern_destroy(p);
    cairo_restore(_cr);
}

void Canvas::text(const std::string& s, double cx, double cy, double size, const Rgba& colour, double outline,
                  const Rgba& outlineColour) {
    cairo_save(_cr);
    cairo_select_font_face(_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(_cr, s.c_str(), &ext);
    // Centres the inked box, not the advance width. With width 20, bearing 2 and cx = 50, x is 38
    // and the ink spans 40 to 60. The y bearing is usually negative, which moves the baseline
    // below cy.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_new_path(_cr);
    cairo_move_to(_cr, x, y);
    cairo_text_path(_cr, s.c_str());
    if (outline > 0) {
        cairo_set_source_rgba(_cr, outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
        // A stroke straddles the glyph edge and the fill painted afterwards covers its inner half,
        // so doubling leaves the requested width visible.
        cairo_set_line_width(_cr, outline * 2);
        cairo_stroke_preserve(_cr);
    }
    cairo_set_source_rgba(_cr, colour.r, colour.g, colour.b, colour.a);
    cairo_fill(_cr);
    cairo_restore(_cr);
}

// Measures the ink as text() does, without any outline. Font face and weight must match those in
// text(), or layouts based on this width will be off.
double Canvas::textWidth(const std::string& s, double size) const {
    cairo_save(_cr);
    cairo_select_font_face(_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(_cr, s.c_str(), &ext);
    cairo_restore(_cr);
    return ext.width;
}

void Canvas::save() {
    cairo_save(_cr);
}
void Canvas::restore() {
    cairo_restore(_cr);
}
void Canvas::translate(double x, double y) {
    cairo_translate(_cr, x, y);
}
void Canvas::rotate(double degrees) {
    cairo_rotate(_cr, rad(degrees));
}
void Canvas::scale(double sx, double sy) {
    cairo_scale(_cr, sx, sy);
}

// A new clip intersects the one in force, so bracket it with save() and restore() to lift it
// again.
void Canvas::clip() {
    cairo_clip(_cr);
}

void Canvas::draw(const Canvas& other, double x, double y, double alpha) {
    cairo_save(_cr);
    cairo_set_source_surface(_cr, other._surface, x, y);
    cairo_paint_with_alpha(_cr, alpha);
    cairo_restore(_cr);
}

void Canvas::drawScaled(const Canvas& other, double x, double y, double w, double h) {
    cairo_save(_cr);
    cairo_translate(_cr, x, y);
    cairo_scale(_cr, w / other._width, h / other._height);
    cairo_set_source_surface(_cr, other._surface, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(_cr), CAIRO_FILTER_GOOD);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

bool Canvas::writePng(const std::string& path) const {
    if (!makeParentDirs(path))
        return false;
    // Cairo requires a flush before its pixel memory is read directly. Rows are stride bytes
    // apart, which need not be inferred from the width.
    cairo_surface_flush(_surface);
    std::string error;
    if (!PngFile::writeArgb32(path, cairo_image_surface_get_data(_surface), _width, _height,
                              cairo_image_surface_get_stride(_surface), error)) {
        std::fprintf(stderr, "bake: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool makeParentDirs(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (parent.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // Success is judged by the error code, because create_directories also returns false when the
    // folder already exists.
    if (ec) {
        std::fprintf(stderr, "bake: cannot create %s: %s\n", parent.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace bake
