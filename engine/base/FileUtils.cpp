/*
 * Maps relative asset names to full paths by trying the search folders in order, and reads whole
 * files through that lookup. Both ways of reading end in fullPathForFilename, which refuses an
 * unacceptable name before it looks in the cache or on disk. Found paths stay cached until the
 * root or the folder list really changes, which also raises the generation. Even const lookups
 * write to that cache, so calls must not overlap between threads.
 */
#include "engine/base/FileUtils.h"

#include <filesystem>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    // Setting what is already set (every game of a run sets the same root) keeps what was found.
    const std::string root = directory.empty() ? "." : directory;
    if (root == _resourceRoot) {
        return;
    }
    _resourceRoot = root;
    ++_generation;
    _found.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    if (folders == _searchPaths) {
        return;
    }
    _searchPaths = folders;
    ++_generation;
    _found.clear();
}

bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') {
        return false;
    }
    // A drive letter ("C:...") is absolute on some hosts; no asset name needs a colon there.
    if (name.size() >= 2 && name[1] == ':') {
        return false;
    }
    // Checks whole segments, split at either slash: "a/../b" gives "a" then ".." and is refused,
    // while "a..b" is one segment and passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeName(name)) {
        return "";
    }
    if (auto known = _found.find(name); known != _found.end()) {
        return known->second;
    }
    // With no search folders the resource root itself is searched.
    static const std::vector<std::string> rootOnly{""};
    const std::vector<std::string>& folders = _searchPaths.empty() ? rootOnly : _searchPaths;
    for (const std::string& folder : folders) {
        fs::path base(folder);
        if (base.is_relative()) {
            // An absolute folder is used as it stands. With root "." and folder "",
            // "Music/btn.mp3" becomes "./Music/btn.mp3", which is normalized to "Music/btn.mp3".
            base = fs::path(_resourceRoot) / base;
        }
        const fs::path candidate = base / name;
        // With an error code, a missing or unreadable folder counts as no match instead of
        // throwing, and the search goes on.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            // The first folder wins, and a file added later to an earlier folder stays hidden
            // until the cache is cleared.
            return _found.emplace(name, candidate.lexically_normal().string()).first->second;
        }
    }
    return "";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    std::string problem;
    return getContents(name, out, problem);
}

bool FileUtils::getContents(const std::string& name, std::string& out, std::string& problem) const {
    out.clear();
    problem.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        problem = "not in the asset folders";
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = errno != 0 ? std::strerror(errno) : "cannot be read";
        out.clear();
        return false;
    }
    return true;
}

bool FileUtils::getData(const std::string& name, std::vector<std::uint8_t>& out) const {
    out.clear();
    std::string bytes;
    if (!getContents(name, bytes)) {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace engine
