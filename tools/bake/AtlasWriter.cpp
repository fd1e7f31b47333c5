/*
 * Collects named canvases, packs them in rows onto one sheet, and writes that sheet as a PNG with
 * a property list of each frame's rectangle. Frames stay in the order they were added; packing
 * sorts a list of their indices instead, and each placement carries its index back to its frame.
 * The image is written first, so a failure at the list leaves the PNG behind.
 */
#include "tools/bake/AtlasWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace bake {

namespace {

// Transparent pixels between frames so that filtering never bleeds one frame into the next.
constexpr int kPadding = 2;

// Where a frame lands on the sheet; index points into _frames.
struct Placed {
    size_t index;
    int x, y;
};

} // namespace

void AtlasWriter::add(const std::string& frameName, std::unique_ptr<Canvas> frame) {
    _frames.push_back({frameName, std::move(frame)});
}

Canvas& AtlasWriter::frame(const std::string& frameName, int width, int height) {
    // The canvas lives on the heap, so the returned reference stays valid when later frames make
    // the vector grow.
    _frames.push_back({frameName, std::make_unique<Canvas>(width, height)});
    return *_frames.back().canvas;
}

bool AtlasWriter::has(const std::string& frameName) const {
    return std::any_of(_frames.begin(), _frames.end(), [&](const Entry& e) { return e.name == frameName; });
}

bool AtlasWriter::write(const std::string& root, const std::string& imagePath,
                        const std::string& plistPath) const {
    if (_frames.empty()) {
        std::fprintf(stderr, "bake: atlas %s has no frames\n", imagePath.c_str());
        return false;
    }
    // Shelf packing, tallest frames first (ties by name, so the order never depends on chance).
    std::vector<size_t> order(_frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ha = _frames[a].canvas->height(), hb = _frames[b].canvas->height();
        return ha != hb ? ha > hb : _frames[a].name < _frames[b].name;
    });
    double area = 0;
    int widest = 0;
    for (const Entry& e : _frames) {
        area += double(e.canvas->width() + kPadding) * (e.canvas->height() + kPadding);
        widest = std::max(widest, e.canvas->width() + kPadding);
    }
    // Aims at a roughly square sheet with 15 percent spare area, at least as wide as the widest
    // frame and rounded up to a multiple of 4. Four 58 x 58 frames: area 4 * 60 * 60 = 14400, the
    // root of 16560 rounds up to 129, width 132.
    int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.15))));
    width = (width + 3) / 4 * 4;
    std::vector<Placed> placed;
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Canvas& c = *_frames[i].canvas;
        // The first frame never wraps, as the width covers the widest one. In the example above,
        // 120 + 58 exceeds 132, so the third frame starts a shelf at y = 60 and the height ends at
        // 118.
        if (x + c.width() > width) {
            x = 0;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({i, x, y});
        x += c.width() + kPadding;
        shelf = std::max(shelf, c.height());
    }
    int height = y + shelf;

    Canvas sheet(width, height);
    for (const Placed& p : placed)
        sheet.draw(*_frames[p.index].canvas, p.x, p.y);
    if (!sheet.writePng(root + "/" + imagePath))
        return false;

    std::string plistFile = root + "/" + plistPath;
    if (!makeParentDirs(plistFile))
        return false;
    std::ofstream out(plistFile, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "bake: cannot write %s\n", plistFile.c_str());
        return false;
    }
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n  "
           "<key>frames</key><dict>\n";
    // Listed in the order the frames were added, which is the order a reader expects them in.
    std::vector<const Placed*> byAdd(_frames.size());
    // These pointers stay valid because placed no longer grows.
    for (const Placed& p : placed)
        byAdd[p.index] = &p;
    for (size_t i = 0; i < _frames.size(); ++i) {
        const Placed& p = *byAdd[i];
        const Canvas& c = *_frames[i].canvas;
        out << "    <key>" << _frames[i].name << "</key>\n    <dict>"
            << "<key>x</key><integer>" << p.x << "</integer>"
            << "<key>y</key><integer>" << p.y << "</integer>"
            << "<key>width</key><integer>" << c.width() << "</integer>"
            << "<key>height</key><integer>" << c.height() << "</integer></dict>\n";
    }
    // Only the file name is kept, so the image and the list must share a folder.
    std::string texture = std::filesystem::path(imagePath).filename().string();
    out << "  </dict>\n  <key>metadata</key><dict>\n    <key>textureFileName</key><string>" << texture
        << "</string>\n  </dict>\n</dict></plist>\n";
    if (!out) {
        std::fprintf(stderr, "bake: cannot write %s\n", plistFile.c_str());
        return false;
    }
    return true;
}

} // namespace bake
