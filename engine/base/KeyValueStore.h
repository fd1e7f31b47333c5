#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Persistent values by key in an SQLite file, one row per key. Every set is committed before it
// returns, so a crash never loses a change. A file that is not a usable store is never overwritten:
// it is renamed aside (with a message naming both paths) and a fresh store starts in its place.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    // The file used from the next access on; closes an open one. Empty means defaultPath().
    void setPath(const std::string& path);
    const std::string& getPath() const { return _path; }
    // $XDG_DATA_HOME/orchard-cascade/progress.sqlite, else ~/.local/share/orchard-cascade/...
    static std::string defaultPath();
    void close();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    KeyValueStore() = default;
    ~KeyValueStore();
    // Opens the file on first use; falls back to a store in memory (with a message) when no file
    // can be used, so the game still runs and is only unable to keep its progress.
    bool ensureOpen();
    bool openFile(const std::string& path, std::string& problem, int& code);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

} // namespace engine
