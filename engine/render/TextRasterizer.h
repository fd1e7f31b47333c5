#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// How a block of text looks. Lines are split at '\n' and aligned within the widest one.
struct TextStyle {
    // The font of text that names none (labels, buttons, layouts).
    static constexpr const char* DEFAULT_FONT = "fonts/DejaVuSans-Bold.ttf";

    std::string fontFile = DEFAULT_FONT;
    float fontSize = 24.0f;
    Color3B color;
    TextAlign align = TextAlign::Center;
    int outlineWidth = 0;
    Color3B outlineColor;
};

// RGBA pixels, 4 bytes a pixel, rows from the top, straight (not premultiplied) alpha.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// TrueType text through SDL_ttf. Needs no renderer: measuring is what labels do at creation, before
// any window exists. Fonts are asset names opened once per size; a font that cannot be opened is
// reported once (naming the file and the reason).
class TextRasterizer {
public:
    // What a text block may be: longer text is cut (at a character's start) and a larger block is
    // cut to this size, with one message, so that no text stalls the game or outgrows a texture.
    static constexpr std::size_t MAX_TEXT_BYTES = 4096;
    static constexpr int MAX_SIDE = 4096;

    // The size of text's block at 1:1 in pixels (design units); false (size 0 x 0) when the font
    // cannot be opened. Empty text measures 0 x 0 without opening the font.
    static bool measure(const std::string& text, const TextStyle& style, Size& size);
    // The block drawn with the font at scale times its size (scale 2 for a window at twice the
    // design size); false when the font cannot be opened or there is nothing to draw.
    static bool render(const std::string& text, const TextStyle& style, float scale, TextBitmap& out);
    // Closes every open font (tests, shutdown).
    static void closeFonts();
};

} // namespace engine
