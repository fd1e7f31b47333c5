/*
 * Makes one temporary folder on first use, points the engine's file lookup at it, and overwrites
 * files inside it for each input.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

FuzzFolder& FuzzFolder::getInstance() {
    static FuzzFolder folder;
    return folder;
}

FuzzFolder::FuzzFolder() {
    std::string pattern = (fs::temp_directory_path() / "orchard-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder it
    // made.
    if (!mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::abort();
    }
    _path = pattern;
    engine::FileUtils::getInstance().setResourceRoot(_path);
    engine::FileUtils::getInstance().setSearchPaths({});
    engine::Log::setSink([](const std::string&) {});
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

void FuzzFolder::write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const fs::path file = fs::path(_path) / name;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // The old content is dropped, so a short input never keeps the tail of a longer one written
    // before it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
