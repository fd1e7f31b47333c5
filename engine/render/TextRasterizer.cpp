/*
 * Turns a string into a block of RGBA pixels through SDL_ttf. Measuring and drawing share one
 * path: a font is looked up by file and pixel size, the text is cut, split into lines and laid
 * out, and drawing then blends each line into the bitmap, outline first. Opened fonts and measured
 * widths stay in static tables until closeFonts empties both. Those tables have no lock and
 * drawing changes a shared font's outline setting for a while, so calls must not overlap.
 */
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The table owns its fonts until closeFonts. A null value marks a path and size that failed to
// open.
std::map<std::string, TTF_Font*>& openFonts() {
    static std::map<std::string, TTF_Font*> fonts;
    return fonts;
}

// The returned font still belongs to the table, so callers must not close it. A file that is not
// found gets no entry and is looked up again at the next call; only its warning is limited to one.
TTF_Font* fontFor(const std::string& file, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::warnOnce("ttf", std::string("text cannot be drawn: ") + TTF_GetError());
        return nullptr;
    }
    // Keyed by the file found, so a test or tool that changes the search paths gets the new file.
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warnOnce(file, file + ": missing or unreadable");
        return nullptr;
    }
    // The size is part of the key because a TTF_Font is opened at one size: the same file at 24
    // and 48 pixels makes two entries, "...@24" and "...@48".
    const std::string key = path + "@" + std::to_string(pixelSize);
    auto& fonts = openFonts();
    const auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    // A file that is not a font is remembered as null, so it is not parsed again.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::warnOnce(file, file + ": not a readable font (" + TTF_GetError() + ")");
    }
    fonts.emplace(key, font);
    return font;
}

// Returns at least one line, and keeps empty ones: "a\n\nb" gives "a", "" and "b", and a '\n' at
// the end gives a last empty line that still adds to the block's height.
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

// The widths of lines measured so far, per open font: labels measure the same texts again and
// again (every level's screen, the score and moves counters). Forgotten with the fonts.
std::map<const TTF_Font*, std::unordered_map<std::string, int>>& measuredWidths() {
    static std::map<const TTF_Font*, std::unordered_map<std::string, int>> widths;
    return widths;
}

// Widths are those of the plain glyphs, which holds because render sets the font's outline back to
// 0 before anything else is measured. A line that SDL_ttf cannot measure is stored as 0 wide.
int lineWidth(TTF_Font* font, const std::string& line) {
    if (line.empty()) {
        return 0;
    }
    std::unordered_map<std::string, int>& known = measuredWidths()[font];
    if (const auto found = known.find(line); found != known.end()) {
        return found->second;
    }
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) {
        w = 0;
    }
    if (known.size() >= 4096) {
        known.clear(); // a bound for texts that never repeat
    }
    known.emplace(line, w);
    return w;
}

struct Block {
    std::vector<std::string> lines;
    std::vector<int> widths; // without the outline
    int width = 0;
    int height = 0;
    int lineSkip = 0;
};

// text cut to MAX_TEXT_BYTES at the start of a UTF-8 character, with one message per text start.
std::string capped(const std::string& text) {
    if (text.size() <= TextRasterizer::MAX_TEXT_BYTES) {
        return text;
    }
    std::size_t end = TextRasterizer::MAX_TEXT_BYTES;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a first byte: with
    // a three-byte character starting at byte 4095, end goes from 4096 to 4095. Reading text[end]
    // is in range since the text is longer than the limit here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    const std::string start = text.substr(0, std::min<std::size_t>(end, 24));
    Log::warnOnce("text:" + std::to_string(text.size()) + ":" + start,
                  "text \"" + start + "...\" has " + std::to_string(text.size()) +
                      " bytes; shown are its first " + std::to_string(end));
    return text.substr(0, end);
}

Block layOut(TTF_Font* font, const std::string& whole, int outline) {
    Block block;
    if (whole.empty()) {
        return block;
    }
    const std::string text = capped(whole);
    block.lines = splitLines(text);
    block.lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    for (const std::string& line : block.lines) {
        block.widths.push_back(lineWidth(font, line));
        widest = std::max(widest, block.widths.back());
    }
    // The last line takes the font's height and the ones before it a line skip each: three lines
    // at height 20, skip 24 and outline 2 give 20 + 48 + 4 = 72. The sum is 64-bit so that
    // thousands of lines cannot overflow before the cut to MAX_SIDE.
    const long long height = TTF_FontHeight(font) +
                             static_cast<long long>(block.lines.size() - 1) * block.lineSkip + 2LL * outline;
    block.width = std::min(widest + 2 * outline, TextRasterizer::MAX_SIDE);
    block.height = static_cast<int>(std::min<long long>(height, TextRasterizer::MAX_SIDE));
    return block;
}

// Rounds to the nearest pixel, but never below 1.
int pixelSizeFor(float fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// Straight-alpha "over" of a rendered line onto the block.
void composite(TextBitmap& dst, SDL_Surface* rendered, int x, int y) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) {
        return;
    }
    for (int row = 0; row < src->h; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        const auto* in = static_cast<const std::uint8_t*>(src->pixels) + row * src->pitch;
        for (int col = 0; col < src->w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dst.width) {
                continue;
            }
            const std::uint8_t* s = in + col * 4;
            // Besides saving work, this keeps outA above zero for the division below when the
            // target is still empty.
            if (s[3] == 0) {
                continue;
            }
            std::uint8_t* d = &dst.rgba[static_cast<std::size_t>((dy * dst.width + dx) * 4)];
            const float sa = static_cast<float>(s[3]) / 255.0f;
            const float da = static_cast<float>(d[3]) / 255.0f;
            const float outA = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                // Colours are weighted by alpha and divided by the combined alpha, because dst is
                // not premultiplied: white at alpha 128 over opaque black gives outA 1 and a
                // channel of 128. The limit of 255 stops a rounding excess from wrapping in the
                // byte.
                const float value =
                    (static_cast<float>(s[k]) * sa + static_cast<float>(d[k]) * da * (1.0f - sa)) / outA;
                d[k] = static_cast<std::uint8_t>(std::lround(std::min(value, 255.0f)));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
        }
    }
    SDL_FreeSurface(src);
}

void drawLine(TextBitmap& out, TTF_Font* font, const std::string& line, const Color3B& color, int x, int y) {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (rendered) {
        composite(out, rendered, x, y);
        SDL_FreeSurface(rendered);
    }
}

} // namespace

bool TextRasterizer::measure(const std::string& text, const TextStyle& style, Size& size) {
    size = Size();
    // Nothing to lay out: no font need be opened (a label given its size before its text would open
    // its font at every size it passes through).
    if (text.empty()) {
        return true;
    }
    TTF_Font* font = fontFor(style.fontFile, pixelSizeFor(style.fontSize, 1.0f));
    if (!font) {
        return false;
    }
    const Block block = layOut(font, text, std::max(style.outlineWidth, 0));
    size = Size(static_cast<float>(block.width), static_cast<float>(block.height));
    return true;
}

bool TextRasterizer::render(const std::string& text, const TextStyle& style, float scale, TextBitmap& out) {
    out = TextBitmap();
    // Written as a negation so that NaN also falls back to 1, as zero and negative scales do.
    if (!(scale > 0)) {
        scale = 1;
    }
    TTF_Font* font = fontFor(style.fontFile, pixelSizeFor(style.fontSize, scale));
    if (!font) {
        return false;
    }
    const int outline =
        std::max(0, static_cast<int>(std::lround(static_cast<float>(style.outlineWidth) * scale)));
    const Block block = layOut(font, text, outline);
    // Empty text ends here, as does text of newlines alone without an outline, whose width is 0.
    if (block.width <= 0 || block.height <= 0) {
        return false;
    }
    out.width = block.width;
    out.height = block.height;
    out.rgba.assign(static_cast<std::size_t>(out.width * out.height * 4), 0);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const std::string& line = block.lines[i];
        if (line.empty()) {
            continue;
        }
        // The room left beside this line: 104 - (60 + 4) = 40 in the example at layOut, so a
        // centred line starts at 20. It is negative for a line wider than a block cut to MAX_SIDE;
        // composite then skips the columns left of the bitmap, so centred text shows its middle
        // and right-aligned text its end.
        const int free = block.width - (block.widths[i] + 2 * outline);
        int x = 0;
        if (style.align == TextAlign::Center) {
            x = free / 2;
        } else if (style.align == TextAlign::Right) {
            x = free;
        }
        const int y = static_cast<int>(i) * block.lineSkip;
        if (y >= out.height) {
            break; // below a block cut to its greatest height
        }
        if (outline > 0) {
            // The outlined glyphs are the plain ones grown by outline pixels on every side.
            TTF_SetFontOutline(font, outline);
            drawLine(out, font, line, style.outlineColor, x, y);
            // The font is shared through the table, so an outline left on would widen later
            // measurements and the plain glyphs drawn next.
            TTF_SetFontOutline(font, 0);
        }
        // Drawn second, to lie on top of the outline, and shifted by its width to sit in the
        // middle of the grown glyphs.
        drawLine(out, font, line, style.color, x + outline, y + outline);
    }
    return true;
}

void TextRasterizer::closeFonts() {
    for (auto& entry : openFonts()) {
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    openFonts().clear();
    // Widths are keyed by font address, which a font opened later may get again.
    measuredWidths().clear();
}

} // namespace engine
