#pragma once

#include <cstdint>
#include <string>

namespace bake {

// Writes a drawn picture (cairo's premultiplied ARGB32 pixels) as an 8-bit RGBA PNG file with
// unfiltered rows at the strongest compression: the game's flat, drawn pictures come out a little
// smaller than with the adaptive row filters, and decode in about half the time, which is what a
// picture costs when the game opens a screen. The stored colours are cairo's own unpremultiplied
// ones, byte for byte.
class PngFile {
public:
    // False, with the reason in error, when the file cannot be written whole.
    static bool writeArgb32(const std::string& path, const std::uint8_t* pixels, int width, int height,
                            int stride, std::string& error);
};

} // namespace bake
