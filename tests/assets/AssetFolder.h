#pragma once

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

// The baked asset folder that the asset checks read, and the small readers they share.
class AssetFolder {
public:
    // The path of an asset name ("publish/Page_map.json") in the baked folder.
    static std::string path(const std::string& name) {
        return std::string(ORCHARD_ASSET_ROOT) + "/w540/" + name;
    }

    static bool exists(const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        return in.good();
    }

    // The whole file, or "" when it cannot be read.
    static std::string read(const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Parses a JSON asset; false with the parse error's offset in `why` when it is not JSON.
    static bool readJson(const std::string& name, rapidjson::Document& document, std::string& why) {
        const std::string text = read(name);
        if (text.empty()) {
            why = name + ": missing or empty";
            return false;
        }
        document.Parse(text.c_str());
        if (document.HasParseError()) {
            why = name + ": not JSON at byte " + std::to_string(document.GetErrorOffset());
            return false;
        }
        return true;
    }

    // The pixel size from a PNG's header (signature, then the IHDR chunk); false when the file
    // is not a PNG.
    static bool pngSize(const std::string& name, int& width, int& height) {
        const std::string bytes = read(name);
        static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
        if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 ||
            bytes.compare(12, 4, "IHDR") != 0) {
            return false;
        }
        auto bigEndian = [&bytes](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) |
                   (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                   static_cast<unsigned char>(bytes[at + 3]);
        };
        width = bigEndian(16);
        height = bigEndian(20);
        return true;
    }
};
