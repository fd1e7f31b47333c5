#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace uitest {

// A fresh asset folder for one test, holding the default font: set as the only place assets are
// found, with the engine's messages captured and the director reset; everything is restored and
// deleted afterwards.
class UiTestFolder {
public:
    UiTestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ui-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            _root = pattern;
        }
        // The text labels' default face, as the assets ship it.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(_root) / "fonts", error);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   std::filesystem::path(_root) / "fonts/DejaVuSans-Bold.ttf", error);
        engine::FileUtils::getInstance().setResourceRoot(_root);
        engine::FileUtils::getInstance().setSearchPaths({});
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        engine::Director::getInstance()->reset();
    }
    ~UiTestFolder() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::Log::setSink({});
        engine::Log::resetOnce();
        engine::FileUtils::getInstance().setResourceRoot(".");
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    UiTestFolder(const UiTestFolder&) = delete;
    UiTestFolder& operator=(const UiTestFolder&) = delete;

    void write(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = std::filesystem::path(_root) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    // A valid RGBA PNG of one colour (uncompressed deflate blocks).
    void writePng(const std::string& name, int width, int height) const {
        std::string raw;
        for (int y = 0; y < height; ++y) {
            raw.push_back('\0');
            for (int x = 0; x < width; ++x) {
                raw.append("\xC0\x60\x20\xFF", 4);
            }
        }
        std::string zlib = "\x78\x01";
        for (std::size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            zlib.push_back(at + n >= raw.size() ? '\x01' : '\x00');
            appendLittle16(zlib, static_cast<std::uint16_t>(n));
            appendLittle16(zlib, static_cast<std::uint16_t>(~n));
            zlib.append(raw, at, n);
        }
        appendBig32(zlib, adler32(raw));
        std::string header;
        appendBig32(header, static_cast<std::uint32_t>(width));
        appendBig32(header, static_cast<std::uint32_t>(height));
        header.append("\x08\x06\x00\x00\x00", 5);
        std::string png = "\x89PNG\r\n\x1A\n";
        appendChunk(png, "IHDR", header);
        appendChunk(png, "IDAT", zlib);
        appendChunk(png, "IEND", "");
        write(name, png);
    }

    // How many captured messages contain text.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& message : messages) {
            n += message.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Every captured message, one a line, for failure output.
    std::string joined() const {
        std::string all;
        for (const std::string& message : messages) {
            all += message + "\n";
        }
        return all;
    }

    std::vector<std::string> messages;

private:
    static void appendLittle16(std::string& out, std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    static void appendBig32(std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    static std::uint32_t adler32(const std::string& data) {
        std::uint32_t a = 1, b = 0;
        for (unsigned char c : data) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        return (b << 16) | a;
    }
    static std::uint32_t crc32(const std::string& data) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) {
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return ~crc;
    }
    static void appendChunk(std::string& out, const char* type, const std::string& data) {
        appendBig32(out, static_cast<std::uint32_t>(data.size()));
        const std::string typed = std::string(type) + data;
        out += typed;
        appendBig32(out, crc32(typed));
    }

    std::string _root;
};

} // namespace uitest
