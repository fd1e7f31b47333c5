#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Asset access through a list of search folders. Names are relative ("Music/btn.mp3"); a name that
// is absolute or contains a ".." segment is refused, so no asset name can reach outside the folders.
// Relative search folders are resolved against the resource root that the host sets.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return _resourceRoot; }
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Full path of the first folder holding name, or "" when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file into out; false (out cleared) when missing, refused or unreadable.
    bool getContents(const std::string& name, std::string& out) const;
    // The same; on failure problem says why in a few words ("not in the asset folders", or the
    // system's reason, such as "Too many open files").
    bool getContents(const std::string& name, std::string& out, std::string& problem) const;
    bool getData(const std::string& name, std::vector<std::uint8_t>& out) const;
    // True for names that stay inside the search folders.
    static bool isSafeName(const std::string& name);
    // Changes whenever the resource root or the search folders change (setting them to what they
    // are changes nothing); caches of anything read through FileUtils compare it to know when to
    // forget.
    std::uint64_t getGeneration() const { return _generation; }

private:
    std::string _resourceRoot = ".";
    std::vector<std::string> _searchPaths;
    std::uint64_t _generation = 0;
    // Names found so far (misses are not kept, so a file created later is still found).
    mutable std::unordered_map<std::string, std::string> _found;
};

} // namespace engine
