#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Writes pictures as PNG files: those made in code (the demo's and the tests' own images) and the
// screenshots of a view, so that code outside the engine needs no image library of its own. The
// picture is encoded in memory and then written and closed with every step checked, so a full disk
// or a device that takes nothing is a failure, never a broken file reported as written.
class PngWriter {
public:
    // rgba holds width x height pixels, 4 bytes each, rows from the top. False when the size does
    // not match or the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // The surface as a PNG file; false with the reason in error when it cannot be written.
    static bool writeSurface(SDL_Surface* surface, const std::string& path, std::string& error);
};

} // namespace engine
