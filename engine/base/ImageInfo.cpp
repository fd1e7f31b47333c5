#include "engine/base/ImageInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <utility>

#include "engine/base/FileUtils.h"

namespace engine {

namespace {

std::uint32_t readBigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

bool ImageInfo::readPngSize(const std::string& assetName, int& width, int& height) {
    // Sprites are made all through play (every new piece, every removal effect): their sizes are
    // read from disk once per name and search-path setting.
    static std::unordered_map<std::string, std::pair<int, int>> known;
    static std::uint64_t knownGeneration = 0;
    const FileUtils& files = FileUtils::getInstance();
    if (knownGeneration != files.getGeneration()) {
        known.clear();
        knownGeneration = files.getGeneration();
    }
    if (auto it = known.find(assetName); it != known.end()) {
        width = it->second.first;
        height = it->second.second;
        return true;
    }
    const std::string path = files.fullPathForFilename(assetName);
    if (path.empty()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // Signature (8), then the first chunk, which must be IHDR: length (4), type (4), width, height.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0 ||
        readBigEndian(header + 8) != 13) {
        return false;
    }
    const std::uint32_t w = readBigEndian(header + 16);
    const std::uint32_t h = readBigEndian(header + 20);
    // The format caps both at 2^31 - 1 and forbids zero.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    known.emplace(assetName, std::make_pair(width, height));
    return true;
}

} // namespace engine
