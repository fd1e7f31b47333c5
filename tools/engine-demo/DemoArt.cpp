/*
 * Draws a small set of pictures pixel by pixel in memory and writes them out as PNG files,
 * together with the text files of one animation. writeAll creates a canvas for each picture,
 * paints shapes on it from back to front and saves it. The shapes differ only in how they work out
 * a pixel's coverage; blend does the mixing for them all. Failure travels back as false through
 * save and the write functions, and writeAll then writes no further files.
 */
#include "tools/engine-demo/DemoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/PngWriter.h"

namespace demoart {

namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 1, and the colour is not multiplied by alpha.
struct Rgba {
    float r, g, b, a;
};

// A small RGBA canvas with coverage-blended shapes; y runs down from the top.
class Canvas {
public:
    // The canvas starts fully clear, so what no shape touches stays transparent in the PNG.
    Canvas(int w, int h) : _w(w), _h(h), _pixels(static_cast<std::size_t>(w * h), Rgba{0, 0, 0, 0}) {}

    // Lays c over the pixel, with coverage scaling its alpha. Points outside the canvas are
    // skipped, so shapes may overhang it, and coverage above 1 counts as 1.
    void blend(int x, int y, const Rgba& c, float coverage) {
        if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0) {
            return;
        }
        Rgba& d = _pixels[static_cast<std::size_t>(y * _w + x)];
        const float a = c.a * std::min(coverage, 1.0f);
        const float outA = a + d.a * (1 - a);
        // The sums below divide by outA, so a result that is still fully clear must leave here.
        if (outA <= 0) {
            return;
        }
        // Each colour is weighted by its own alpha and the sum divided by the new one. On a clear
        // pixel this gives c's colour unchanged; on an opaque one with a at 0.25 it gives a
        // quarter of c and three quarters of the old colour.
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // Anti-aliased disc.
    void disc(float cx, float cy, float radius, const Rgba& c) {
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // Distance is measured from the pixel's centre. Half a pixel inside the rim gives
                // coverage 1, on the rim 0.5 and half a pixel outside 0, which makes a soft edge
                // one pixel wide.
                blend(x, y, c, radius - d + 0.5f);
            }
        }
    }

    // A disc fading from c at the centre to clear at the rim.
    void glow(float cx, float cy, float radius, const Rgba& c) {
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                const float t = 1 - d / radius;
                // Squaring makes the light fall off quickly: halfway to the rim t is 0.5 and
                // coverage 0.25. Beyond the rim t is negative, and its square would light the
                // pixel again, so 0 is passed.
                blend(x, y, c, t > 0 ? t * t : 0);
            }
        }
    }

    void roundedRect(float x0, float y0, float x1, float y1, float radius, const Rgba& c) {
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // qx and qy tell how far the pixel's centre lies outside the rectangle shrunk by
                // radius, and are 0 within it. With x0 2 and radius 18, pixel 2 has qx 17.5 and
                // coverage 1, while pixel 1 has 18.5 and coverage 0. In a corner both count, which
                // gives the round edge. Coverage peaks at radius + 0.5, so a radius under 0.5
                // would leave even the middle partly clear.
                const float qx = std::max({x0 + radius - px, 0.0f, px - (x1 - radius)});
                const float qy = std::max({y0 + radius - py, 0.0f, py - (y1 - radius)});
                blend(x, y, c, radius - std::hypot(qx, qy) + 0.5f);
            }
        }
    }

    bool save(const fs::path& file) const {
        std::vector<std::uint8_t> rgba;
        rgba.reserve(_pixels.size() * 4);
        for (const Rgba& p : _pixels) {
            for (float v : {p.r, p.g, p.b, p.a}) {
                // Clamping comes first so that the value fits a byte, and rounding turns 0.5 into
                // 128. The bytes go out as red, green, blue, alpha, row by row from the top.
                rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
            }
        }
        fs::create_directories(file.parent_path());
        return engine::PngWriter::write(file.string(), _w, _h, rgba);
    }

private:
    int _w, _h;
    // Stored row by row, so pixel (x, y) is at y * _w + x.
    std::vector<Rgba> _pixels;
};

// An apple with a leaf on its right, so a mirrored one is easy to tell.
void drawFruit(Canvas& c, float ox, float oy, const Rgba& skin, float squash) {
    // ox and oy are the top left corner of a 58 px cell. The dark disc goes under the skin and
    // shows as a rim, 2 px wide at squash 1. squash scales only these two discs; the shine, stem
    // and leaf keep their size and place.
    c.disc(ox + 29, oy + 32, 22 * squash, Rgba{0.25f, 0.08f, 0.05f, 1});
    c.disc(ox + 29, oy + 32, 20 * squash, skin);
    c.glow(ox + 22, oy + 25, 9, Rgba{1, 1, 1, 0.8f});
    c.roundedRect(ox + 28, oy + 4, ox + 31, oy + 14, 1.5f, Rgba{0.35f, 0.2f, 0.1f, 1});
    c.disc(ox + 38, oy + 10, 6, Rgba{0.2f, 0.65f, 0.2f, 1});
}

// Seven-segment digits 0..9 and a colon, each glyph 20 x 28, side by side.
bool writeDigits(const fs::path& file) {
    // The index is the digit and the letters are the segments to draw, so 1 is "bc", its two
    // right-hand bars.
    static const char* const kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // Eleven cells of 20 px make the strip 220 px wide. The colon is glyph 10 and starts at x 200.
    Canvas c(11 * 20, 28);
    const Rgba ink{1, 0.92f, 0.55f, 1};
    for (int glyph = 0; glyph < 11; ++glyph) {
        const float x = static_cast<float>(glyph * 20);
        if (glyph == 10) {
            c.disc(x + 10, 9, 2.5f, ink);
            c.disc(x + 10, 19, 2.5f, ink);
            continue;
        }
        for (const char* s = kSegments[glyph]; *s; ++s) {
            switch (*s) {
            case 'a':
                c.roundedRect(x + 5, 2, x + 15, 5, 1.5f, ink);
                break;
            case 'b':
                c.roundedRect(x + 14, 3, x + 17, 14, 1.5f, ink);
                break;
            case 'c':
                c.roundedRect(x + 14, 14, x + 17, 25, 1.5f, ink);
                break;
            case 'd':
                c.roundedRect(x + 5, 23, x + 15, 26, 1.5f, ink);
                break;
            case 'e':
                c.roundedRect(x + 3, 14, x + 6, 25, 1.5f, ink);
                break;
            case 'f':
                c.roundedRect(x + 3, 3, x + 6, 14, 1.5f, ink);
                break;
            case 'g':
                c.roundedRect(x + 5, 12.5f, x + 15, 15.5f, 1.5f, ink);
                break;
            default:
                break;
            }
        }
    }
    return c.save(file);
}

bool writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out);
}

// Two frames of a bouncing fruit side by side, the atlas description and the animation.
bool writeAnimation(const fs::path& folder) {
    // The atlas holds two 58 px cells, the second fruit paler and a little smaller. The plist
    // below repeats these positions and sizes, and the description uses its frame names, so all
    // three must change together.
    Canvas atlas(116, 58);
    drawFruit(atlas, 0, 0, Rgba{0.95f, 0.6f, 0.1f, 1}, 1.0f);
    drawFruit(atlas, 58, 0, Rgba{0.95f, 0.75f, 0.15f, 1}, 0.9f);
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>bounce/0.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>58</integer><key>height</key><integer>58</integer></dict>
    <key>bounce/1.png</key><dict><key>x</key><integer>58</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>58</integer><key>height</key><integer>58</integer></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>bounce.png</string></dict>
</dict></plist>
)";
    const char* description = R"({
  "kind": "animation", "version": 1, "name": "bounce",
  "parts": [ { "name": "body", "frame": "bounce/0.png" } ],
  "movements": [
    { "index": 0, "name": "hop", "duration": 0.8, "loop": true,
      "tracks": [ { "part": "body", "keys": [
        { "t": 0.0, "frame": "bounce/0.png", "y": 0, "scaleX": 1, "scaleY": 1 },
        { "t": 0.2, "frame": "bounce/1.png", "y": 30, "scaleX": 0.95, "scaleY": 1.08 },
        { "t": 0.4, "y": 40, "rotation": 10 },
        { "t": 0.6, "frame": "bounce/0.png", "y": 20, "rotation": 0 },
        { "t": 0.8, "y": 0, "scaleX": 1.1, "scaleY": 0.9 } ] } ] }
  ]
}
)";
    // The files are written in this order, and a failure skips the rest.
    return atlas.save(folder / "bounce.png") && writeText(folder / "bounce.plist", plist) &&
           writeText(folder / "bounce.ExportJson", description);
}

} // namespace

bool writeAll(const std::string& folder) {
    const fs::path root(folder);
    // Since ok is tested before each save, the first failure stops later writes, though the
    // remaining canvases are still drawn.
    bool ok = true;

    Canvas fruit(58, 58);
    drawFruit(fruit, 0, 0, Rgba{0.85f, 0.12f, 0.15f, 1}, 1.0f);
    ok = ok && fruit.save(root / "fruit.png");

    Canvas pear(58, 58);
    drawFruit(pear, 0, 0, Rgba{0.55f, 0.8f, 0.2f, 1}, 0.95f);
    ok = ok && pear.save(root / "pear.png");

    Canvas button(200, 64);
    // The dark shape reaches 4 px lower than the orange face drawn over it and shows as a shadow
    // below.
    button.roundedRect(2, 4, 198, 62, 18, Rgba{0.2f, 0.1f, 0.05f, 0.6f});
    button.roundedRect(2, 2, 198, 58, 18, Rgba{0.95f, 0.55f, 0.15f, 1});
    button.roundedRect(10, 6, 190, 26, 10, Rgba{1, 1, 1, 0.25f});
    ok = ok && button.save(root / "button.png");

    Canvas bar(300, 24);
    bar.roundedRect(0, 0, 300, 24, 12, Rgba{0.3f, 0.8f, 0.35f, 1});
    bar.roundedRect(6, 3, 294, 10, 4, Rgba{1, 1, 1, 0.3f});
    ok = ok && bar.save(root / "bar.png");

    Canvas spark(16, 16);
    // The radius is half the canvas, so the glow fades out just as it meets the edges.
    spark.glow(8, 8, 8, Rgba{1, 1, 1, 1});
    ok = ok && spark.save(root / "spark.png");

    ok = ok && writeDigits(root / "digits.png");
    ok = ok && writeAnimation(root / "anim");
    return ok;
}

} // namespace demoart
