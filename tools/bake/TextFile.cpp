/*
 * Creates the parent folders that are missing, then replaces the file's contents, returning false
 * at the first step that fails.
 */
#include "tools/bake/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bake {

bool writeTextFile(const std::string& path, const std::string& text) {
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is nothing to create.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) {
            std::fprintf(stderr, "bake: cannot create %s: %s\n", parent.c_str(), error.message().c_str());
            return false;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace bake
