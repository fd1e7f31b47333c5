#include "tools/bake/AppIconArt.h"

#include "tools/bake/PieceArt.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace bake {

namespace {
// The board's piece types drawn on the icon: apple, leaf and plum.
constexpr int kApple = 0;
constexpr int kLeaf = 1;
constexpr int kPlum = 3;
} // namespace

void drawAppIcon(Canvas& c, int size) {
    const double s = size;
    // Small sizes keep a thinner rim and one big piece: three pieces would be a blur at 16 px.
    const double margin = s * 0.04;
    const double outline = std::max(1.0, s / 48.0);
    c.roundedRect(margin, margin, s - 2 * margin, s - 2 * margin, s * 0.2);
    c.fillVertical(lighter(pal::leaf, 0.15), pal::leafDark, margin, s - margin, true);
    c.stroke(pal::outline, outline);
    if (size < 32) {
        drawPiece(c, kApple, s * 0.14, s * 0.14, s * 0.72);
        return;
    }
    drawPiece(c, kLeaf, s * 0.10, s * 0.12, s * 0.42);
    drawPiece(c, kPlum, s * 0.48, s * 0.12, s * 0.42);
    drawPiece(c, kApple, s * 0.22, s * 0.40, s * 0.56);
}

std::string appIconName(int size) {
    return "appicon/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
}

bool bakeAppIcons(const std::string& root) {
    std::error_code error;
    std::filesystem::create_directories(root + "/appicon", error);
    if (error) {
        std::fprintf(stderr, "bake: cannot create %s/appicon: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    bool ok = true;
    for (int size : kAppIconSizes) {
        Canvas c(size, size);
        drawAppIcon(c, size);
        ok = c.writePng(root + "/" + appIconName(size)) && ok;
    }
    return ok;
}

} // namespace bake
