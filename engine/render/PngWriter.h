#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes pictures made in code (the demo's and the tests' own images) as PNG files, so that code
// outside the engine needs no image library of its own.
class PngWriter {
public:
    // rgba holds width x height pixels, 4 bytes each, rows from the top. False when the size does
    // not match or the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

} // namespace engine
