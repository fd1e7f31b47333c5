/*
 * Writes small files into a temporary folder and checks that the size is read from a PNG header
 * alone, and that bad input leaves the caller's width as it was. Lookups go through the shared
 * FileUtils, whose root and paths are saved and restored around the test.
 */
#include "engine/base/ImageInfo.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// The first 33 bytes of a PNG: signature and IHDR chunk (the pixels are not needed for the size).
std::string pngHeader(unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {width, height}) {
        // Highest byte first: 300 is written as 00 00 01 2C.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    // Five bytes complete the 13 of the chunk; four zeros fill the checksum's place without being
    // computed.
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return bytes;
}

TEST(ImageInfo, ReadsTheSizeFromThePngHeader) {
    FileUtils& files = engine::FileUtils::getInstance();
    const std::string savedRoot = files.getResourceRoot();
    const auto savedPaths = files.getSearchPaths();
    const fs::path dir = fs::temp_directory_path() / ("imageinfo-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "tile.png", std::ios::binary) << pngHeader(58, 300);
    std::ofstream(dir / "fake.png", std::ios::binary) << "GIF89a and then some more bytes here";
    // Twenty bytes end just after the width, so a reader that stored it before finding the height
    // missing would be caught.
    std::ofstream(dir / "short.png", std::ios::binary) << pngHeader(58, 300).substr(0, 20);
    files.setResourceRoot(dir.string());
    files.setSearchPaths({"."});

    int width = -1;
    int height = -1;
    EXPECT_TRUE(engine::ImageInfo::readPngSize("tile.png", width, height));
    EXPECT_EQ(width, 58);
    EXPECT_EQ(height, 300);
    for (const char* bad : {"fake.png", "short.png", "missing.png", "../tile.png"}) {
        width = height = -1;
        EXPECT_FALSE(engine::ImageInfo::readPngSize(bad, width, height)) << bad;
        EXPECT_EQ(width, -1) << bad;
    }

    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    fs::remove_all(dir);
}

} // namespace
