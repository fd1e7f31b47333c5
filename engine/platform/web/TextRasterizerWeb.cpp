// The engine's TextRasterizer on the web platform: TrueType through stb_truetype, laid out as the
// desktop lays it out (lines split at '\n', the block as wide as its widest line, outlines grown
// around the glyphs).
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <stb/stb_truetype.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// stb_truetype keeps a pointer to the data it was given, so info is usable only while bytes lives
// and stays unchanged.
struct Font {
    std::string bytes;
    stbtt_fontinfo info{};
};

// Fonts by the path found; a file that is not a font is kept as null, so it is not parsed again.
std::map<std::string, std::unique_ptr<Font>>& openFonts() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

// Gives null when the file is missing or is no font. A missing file is not remembered, so it is
// looked up again at the next call. The pointer belongs to the cache and lasts until closeFonts.
const Font* fontFor(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warnOnce(file, file + ": missing or unreadable");
        return nullptr;
    }
    auto& fonts = openFonts();
    const auto found = fonts.find(path);
    if (found != fonts.end()) {
        return found->second.get();
    }
    auto font = std::make_unique<Font>();
    FileUtils::getInstance().getContents(file, font->bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(font->bytes.data());
    // The empty test comes first so that stb_truetype is not asked to read from no data. Index 0
    // picks the first font of a collection, or the single font of a plain file.
    if (font->bytes.empty() || stbtt_InitFont(&font->info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        Log::warnOnce(file, file + ": not a readable font");
        font.reset();
    }
    return fonts.emplace(path, std::move(font)).first->second.get();
}

// Gives at least one line, and a trailing '\n' adds an empty one: "a\n" becomes "a" and "", which
// makes the block a line taller.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::vector<int> codepoints(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 sequence. For E2 82 AC, 0xE2 >> 4 is 14, so
        // length is 3 and the mask 0x0f leaves 2; the next bytes give 2 * 64 + 2 = 130, then 130 *
        // 64 + 44 = 8364. A byte that cannot lead a sequence stands for itself.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        int code = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            // A sequence cut off by the end of the text keeps the bits read so far; i then passes
            // the size and the loop ends.
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3f);
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// A font at one pixel size: vertical metrics in whole pixels, as the desktop's text library rounds them.
struct Metrics {
    // Pixels per font unit.
    float scale = 0;
    // Distance from a line's top to its baseline.
    int ascent = 0;
    int height = 0;
    // Distance from one line's top to the next, which includes the font's line gap; height does
    // not.
    int lineSkip = 0;
};

Metrics metricsOf(const Font& font, int pixelSize) {
    Metrics m;
    // The pixel size is that of the em square, not of ascent plus descent. With 1000 units to the
    // em and size 20 the scale is 0.02: ascent 930 gives 18.6, so 19, descent -240 gives 5, height
    // is 24, and a gap of 100 makes lineSkip 26.
    m.scale = stbtt_ScaleForMappingEmToPixels(&font.info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * m.scale));
    // stb_truetype gives descent as a negative number below the baseline, hence the sign.
    const int below = static_cast<int>(std::ceil(static_cast<float>(-descent) * m.scale));
    m.height = m.ascent + below;
    m.lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * m.scale));
    return m;
}

// Adds advances and kerning as fractions and rounds up once at the end: three advances of 7.4 give
// 23, where rounding each would give 24. drawLine moves its pen by the same sums, so the two must
// be changed together.
int lineWidth(const Font& font, const Metrics& m, const std::vector<int>& line) {
    float x = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, line[i], &advance, &bearing);
        x += static_cast<float>(advance) * m.scale;
        if (i + 1 < line.size()) {
            x +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, line[i], line[i + 1])) * m.scale;
        }
    }
    return static_cast<int>(std::ceil(x));
}

struct Block {
    // One entry a line, matched by index with widths.
    std::vector<std::vector<int>> lines;
    std::vector<int> widths; // without the outline
    // Width and height include the outline on both sides; both are 0 for empty text.
    int width = 0;
    int height = 0;
};

Block layOut(const Font& font, const Metrics& m, const std::string& text, int outline) {
    Block block;
    // Without this, splitLines would give one empty line and the block would have a height. As it
    // is, measure reports a zero size and render returns false.
    if (text.empty()) {
        return block;
    }
    int widest = 0;
    for (const std::string& line : splitLines(text)) {
        block.lines.push_back(codepoints(line));
        block.widths.push_back(lineWidth(font, m, block.lines.back()));
        widest = std::max(widest, block.widths.back());
    }
    block.width = widest + 2 * outline;
    // The first line takes the full height and each further one a lineSkip: three lines of height
    // 24, skip 26 and outline 2 make 24 + 52 + 4 = 80.
    block.height = m.height + static_cast<int>(block.lines.size() - 1) * m.lineSkip + 2 * outline;
    return block;
}

int pixelSizeFor(float fontSize, float scale) {
    // At least one pixel, so a tiny size such as 0.3, which rounds to 0, still gives a usable
    // scale.
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// The glyph coverage of one line, written at (x, y) of mask (the block's size).
void drawLine(const Font& font, const Metrics& m, const std::vector<int>& line, int x, int y, int width,
              int height, std::vector<std::uint8_t>& mask) {
    float pen = static_cast<float>(x);
    const int baseline = y + m.ascent;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The pen's fraction goes into the rasterizing and its whole part into the placing: at
        // 10.4 the glyph is drawn shifted by 0.4 and put at pixel 10.
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen and the baseline with y pointing down, so y0 is negative
        // for what rises above the baseline, and x0 may be negative too.
        stbtt_GetCodepointBitmapBoxSubpixel(&font.info, line[i], m.scale, m.scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        // A space has an empty box: there is nothing to draw, but the pen still moves on below.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(w * h));
            stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), w, h, w, m.scale, m.scale, shift, 0,
                                              line[i]);
            const int left = static_cast<int>(std::floor(pen)) + x0;
            const int top = baseline + y0;
            for (int row = 0; row < h; ++row) {
                const int dy = top + row;
                // A glyph may reach beyond its advance or the rounded metrics; the part outside
                // the block is cut off, as its index would fall outside mask or in another row.
                if (dy < 0 || dy >= height) {
                    continue;
                }
                for (int col = 0; col < w; ++col) {
                    const int dx = left + col;
                    if (dx < 0 || dx >= width) {
                        continue;
                    }
                    std::uint8_t& d = mask[static_cast<std::size_t>(dy * width + dx)];
                    // The larger coverage wins, so where glyph boxes overlap, the blank part of
                    // one does not erase its neighbour.
                    d = std::max(d, glyph[static_cast<std::size_t>(row * w + col)]);
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, line[i], &advance, &bearing);
        pen += static_cast<float>(advance) * m.scale;
        if (i + 1 < line.size()) {
            pen +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, line[i], line[i + 1])) * m.scale;
        }
    }
}

// The mask grown by radius pixels on every side (a round pen around the glyphs).
std::vector<std::uint8_t> grow(const std::vector<std::uint8_t>& mask, int width, int height, int radius) {
    // Written to a second buffer: growing in place would read pixels already grown and spread them
    // further.
    std::vector<std::uint8_t> out(mask.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t best = 0;
            // 255 is the highest coverage there is, so further rows cannot change the result.
            for (int dy = -radius; dy <= radius && best < 255; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    // The added radius rounds the disc out to about radius + 0.5. At radius 1 the
                    // limit is 2, so diagonal neighbours count; at radius 2 it is 6, so (2, 1)
                    // with 5 is in and (2, 2) with 8 is out.
                    if (sx < 0 || sx >= width || dx * dx + dy * dy > radius * radius + radius) {
                        continue;
                    }
                    best = std::max(best, mask[static_cast<std::size_t>(sy * width + sx)]);
                }
            }
            out[static_cast<std::size_t>(y * width + x)] = best;
        }
    }
    return out;
}

// Straight-alpha "over" of colour at the mask's coverage onto the block.
void composite(TextBitmap& dst, const std::vector<std::uint8_t>& mask, const Color3B& colour) {
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // Besides saving work, this keeps outA above zero for the division below.
        if (mask[i] == 0) {
            continue;
        }
        std::uint8_t* d = &dst.rgba[i * 4];
        const float sa = static_cast<float>(mask[i]) / 255.0f;
        const float da = static_cast<float>(d[3]) / 255.0f;
        const float outA = sa + da * (1.0f - sa);
        const std::uint8_t source[3] = {colour.r, colour.g, colour.b};
        for (int k = 0; k < 3; ++k) {
            // On a clear pixel da is 0, so the colour comes through unchanged and only alpha
            // carries the coverage. White at coverage 128 over opaque black gives 128 in each
            // channel and alpha stays 255.
            const float value =
                (static_cast<float>(source[k]) * sa + static_cast<float>(d[k]) * da * (1.0f - sa)) / outA;
            d[k] = static_cast<std::uint8_t>(std::lround(std::min(value, 255.0f)));
        }
        d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
    }
}

} // namespace

bool TextRasterizer::measure(const std::string& text, const TextStyle& style, Size& size) {
    // Cleared first, so a failure leaves a zero size.
    size = Size();
    const Font* font = fontFor(style.fontFile);
    if (!font) {
        return false;
    }
    // Measured at scale 1 with the same layout as render, so at that scale the size equals the
    // bitmap's.
    const Metrics m = metricsOf(*font, pixelSizeFor(style.fontSize, 1.0f));
    const Block block = layOut(*font, m, text, std::max(style.outlineWidth, 0));
    size = Size(static_cast<float>(block.width), static_cast<float>(block.height));
    return true;
}

bool TextRasterizer::render(const std::string& text, const TextStyle& style, float scale, TextBitmap& out) {
    out = TextBitmap();
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0)) {
        scale = 1;
    }
    const Font* font = fontFor(style.fontFile);
    if (!font) {
        return false;
    }
    const Metrics m = metricsOf(*font, pixelSizeFor(style.fontSize, scale));
    // The outline is rounded to whole pixels: width 1 at scale 1.5 becomes 2, and at 0.4 it
    // becomes 0 and is left out.
    const int outline =
        std::max(0, static_cast<int>(std::lround(static_cast<float>(style.outlineWidth) * scale)));
    const Block block = layOut(*font, m, text, outline);
    // Besides empty text this catches lines without any width, such as a lone "\n" with no
    // outline.
    if (block.width <= 0 || block.height <= 0) {
        return false;
    }
    out.width = block.width;
    out.height = block.height;
    out.rgba.assign(static_cast<std::size_t>(out.width * out.height * 4), 0);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(out.width * out.height), 0);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        // Room left beside this line. In a block 100 wide with outline 2, a line of 40 leaves 56:
        // centred it starts at 28, right-aligned at 56, and the glyphs 2 further in.
        const int free = block.width - (block.widths[i] + 2 * outline);
        int x = 0;
        if (style.align == TextAlign::Center) {
            x = free / 2;
        } else if (style.align == TextAlign::Right) {
            x = free;
        }
        const int y = static_cast<int>(i) * m.lineSkip;
        // All lines share one mask, so the outline of one line cannot cover the glyphs of another.
        drawLine(*font, m, block.lines[i], x + outline, y + outline, out.width, out.height, mask);
    }
    if (outline > 0) {
        // The grown mask covers the glyphs as well, so the outline must go down before the text or
        // it would hide it.
        composite(out, grow(mask, out.width, out.height, outline), style.outlineColor);
    }
    composite(out, mask, style.color);
    return true;
}

void TextRasterizer::closeFonts() {
    // Frees the fonts, so pointers from fontFor must not be kept across this call. Files
    // remembered as unreadable are forgotten too and will be tried again.
    openFonts().clear();
}

} // namespace engine
