#pragma once

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace bake {

// A colour with components in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha in 0..1.
Rgba hex(unsigned rgb, double alpha = 1.0);
// t = 0 gives a, t = 1 gives b.
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighter(const Rgba& c, double t);
Rgba darker(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double alpha);

// The one palette of the game: a warm orchard.
namespace pal {
extern const Rgba cream, creamDark, leaf, leafDark, apple, appleDark, honey, honeyDark, plum, plumDark, sky,
    skyDark, outline, soil, soilDark, ice, white, grey, greyDark, pink, orange;
}

struct Pt {
    double x, y;
};

// An ARGB image with a cairo context on it (y down, pixels). Paths are built with the shape calls and
// consumed by fill/stroke unless `keep` is set.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }

    void roundedRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void polygon(const std::vector<Pt>& points);
    // n corners on a circle of radius r, the first at `degrees` from straight up, clockwise.
    void regularPolygon(double cx, double cy, double r, int n, double degrees = 0);
    // n points, alternating between the outer and the inner radius, the first point straight up.
    void star(double cx, double cy, double outer, double inner, int n, double degrees = 0);
    // A star with rounded points (the joints of a thick stroke round its tips).
    void softStar(double cx, double cy, double outer, double inner, int n, double degrees = 0);

    void fill(const Rgba& c, bool keep = false);
    void stroke(const Rgba& c, double width, bool keep = false);
    // Top-to-bottom gradient between y0 and y1.
    void fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool keep = false);
    // Radial gradient from a light spot (lx, ly) to the rim of a circle around (cx, cy).
    void fillRadial(const Rgba& inner, const Rgba& outer, double lx, double ly, double cx, double cy,
                    double r, bool keep = false);

    // The house look of a shape: the current path shaded from a light upper left to a darker lower
    // right of `base`, outlined in dark brown `outline` px wide. The path is consumed.
    void shade(const Rgba& base, double cx, double cy, double r, double outline = 3.0);
    // A soft white highlight: an ellipse fading out towards its rim.
    void gloss(double cx, double cy, double rx, double ry, double alpha = 0.55);

    // Text in DejaVu Sans Bold centred on (cx, cy), with an outline of `outline` px (0 for none).
    void text(const std::string& s, double cx, double cy, double size, const Rgba& colour, double outline = 0,
              const Rgba& outlineColour = pal::outline);
    // Width of the text at that size.
    double textWidth(const std::string& s, double size) const;

    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double degrees);
    void scale(double sx, double sy);
    // Clips further drawing to the current path (consumed).
    void clip();
    // Draws another canvas with its top-left at (x, y), optionally faded.
    void draw(const Canvas& other, double x, double y, double alpha = 1.0);
    // Draws another canvas scaled to fit the box (x, y, w, h).
    void drawScaled(const Canvas& other, double x, double y, double w, double h);

    // Writes the PNG at path, creating its folders; false (printed) on failure.
    bool writePng(const std::string& path) const;

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// Creates the folders of a file path; false (printed) on failure.
bool makeParentDirs(const std::string& path);

} // namespace bake
