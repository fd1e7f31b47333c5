#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Types.h"
#include "engine/render/PngWriter.h"

namespace enginetest {

// A new, empty folder in the system's temporary folder for the files one test makes. It is deleted
// with all it holds when the object goes, and the search paths it replaced are put back first.
class TempAssetFolder {
public:
    // prefix names the folder ("anim-test-XXXXXX"), so a left-over one tells which test made it.
    explicit TempAssetFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            _path = pattern;
        } else {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        }
    }
    ~TempAssetFolder() {
        if (_searchOnlyHere) {
            engine::FileUtils::getInstance().setSearchPaths(_savedSearchPaths);
        }
        if (!_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_path, ignored);
        }
    }
    TempAssetFolder(const TempAssetFolder&) = delete;
    TempAssetFolder& operator=(const TempAssetFolder&) = delete;

    const std::string& path() const { return _path; }

    // Makes this folder the only place assets are searched for, until the object goes.
    void searchOnlyHere() {
        if (!_searchOnlyHere) {
            _savedSearchPaths = engine::FileUtils::getInstance().getSearchPaths();
            _searchOnlyHere = true;
        }
        engine::FileUtils::getInstance().setSearchPaths({_path});
    }

    // Writes contents as the file name (a path inside the folder), making the folders on the way.
    void write(const std::string& name, const std::string& contents) const {
        const std::filesystem::path file = std::filesystem::path(_path) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }

    // Copies the system's DejaVu Sans Bold in as name; false when it is not there to copy.
    bool copySystemFont(const std::string& name) const {
        const std::filesystem::path file = std::filesystem::path(_path) / name;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        return std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", file,
                                          error);
    }

    // Writes name as a PNG of width x height pixels coloured by pixel(x, y), (0, 0) at the top left;
    // false when it cannot be written.
    bool writeImage(const std::string& name, int width, int height,
                    const std::function<engine::Color4B(int, int)>& pixel) const {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = pixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        const std::filesystem::path file = std::filesystem::path(_path) / name;
        std::filesystem::create_directories(file.parent_path());
        return engine::PngWriter::write(file.string(), width, height, rgba);
    }

private:
    std::string _path;
    std::vector<std::string> _savedSearchPaths;
    bool _searchOnlyHere = false;
};

} // namespace enginetest
