#include "engine/base/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column keeps SQLite's own types (INTEGER for bools and ints, REAL for doubles); the type
// column records which setter wrote the row, for anyone reading the file by hand.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
const char* const kSelect = "SELECT value FROM kv WHERE key = ?1";
const char* const kUpsert = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";

bool pathExists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Moves path (and any journal beside it) to "<path>.broken-<unix time>", adding a counter when that
// name is taken, so an earlier broken file is never overwritten. Returns the new name, "" on failure.
std::string moveAside(const std::string& path) {
    const std::string stem = path + ".broken-" + std::to_string(WallClock::now());
    std::string target = stem;
    for (int n = 1; pathExists(target) || pathExists(target + "-journal"); ++n) {
        target = stem + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        return "";
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (pathExists(path + suffix)) {
            std::error_code ignored;
            fs::rename(path + suffix, target + suffix, ignored);
        }
    }
    return target;
}

// Empty when db holds a usable store (creating the table in an empty file), else why not.
std::string checkStore(sqlite3* db) {
    // Reading the schema is the first access that fails on a file that is not a database.
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr) !=
        SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    bool hasKv = false;
    bool hasOthers = false;
    int rc;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        const std::string tableName = name ? name : "";
        if (tableName == "kv") {
            hasKv = true;
        } else if (tableName.rfind("sqlite_", 0) != 0) {
            hasOthers = true;
        }
    }
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE) {
        return sqlite3_errmsg(db);
    }
    if (!hasKv) {
        if (hasOthers) {
            return "a database of something else (no table kv)";
        }
        if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return sqlite3_errmsg(db);
        }
        return "";
    }
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &info, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    while (sqlite3_step(info) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        columns.emplace_back(name ? name : "");
        if (columns.back() == "key" && sqlite3_column_int(info, 5) == 1) {
            keyIsPrimary = true;
        }
    }
    sqlite3_finalize(info);
    if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary) {
        return "table kv has the wrong columns";
    }
    return "";
}

// Runs the select for key; true with the statement on its row, which the caller then resets.
bool findRow(sqlite3_stmt* select, const std::string& key) {
    sqlite3_reset(select);
    sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) != SQLITE_NULL;
}

void finishRow(sqlite3_stmt* select) {
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
}

// One autocommitted statement: the row is on disk when sqlite3_step returns SQLITE_DONE.
void upsert(sqlite3* db, sqlite3_stmt* statement, const std::string& key, const char* type,
            const std::function<void(sqlite3_stmt*)>& bindValue) {
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    bindValue(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::message("KeyValueStore: could not save \"" + key + "\": " + sqlite3_errmsg(db));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::setPath(const std::string& path) {
    close();
    _path = path;
}

std::string KeyValueStore::defaultPath() {
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/orchard-cascade/progress.sqlite";
}

void KeyValueStore::close() {
    if (!_db) {
        return;
    }
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    _select = _upsert = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
}

bool KeyValueStore::openFile(const std::string& path, std::string& problem, int& code) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "cannot open";
    } else {
        problem = checkStore(db);
        code = problem.empty() ? SQLITE_OK : sqlite3_errcode(db);
    }
    if (problem.empty() && (sqlite3_prepare_v2(db, kSelect, -1, &_select, nullptr) != SQLITE_OK ||
                            sqlite3_prepare_v2(db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK)) {
        problem = sqlite3_errmsg(db);
        code = sqlite3_errcode(db);
    }
    if (!problem.empty()) {
        sqlite3_finalize(_select);
        sqlite3_finalize(_upsert);
        _select = _upsert = nullptr;
        sqlite3_close(db);
        return false;
    }
    _db = db;
    return true;
}

bool KeyValueStore::ensureOpen() {
    if (_db) {
        return true;
    }
    const std::string path = _path.empty() ? defaultPath() : _path;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        fs::create_directories(parent, ignored);
    }

    std::string problem;
    int code = SQLITE_OK;
    if (openFile(path, problem, code)) {
        return true;
    }
    // A file held by another running copy of the game is fine, only busy: never move it.
    const bool busy = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    if (!busy && pathExists(path)) {
        const std::string moved = moveAside(path);
        if (!moved.empty()) {
            Log::message("KeyValueStore: " + path + " is not a usable store (" + problem + "); moved it to " +
                         moved + " and started a fresh store");
            if (openFile(path, problem, code)) {
                return true;
            }
        }
    }
    Log::message("KeyValueStore: cannot use " + path + " (" + problem +
                 "); progress is kept in memory until the game ends");
    if (openFile(":memory:", problem, code)) {
        return true;
    }
    Log::message("KeyValueStore: no store at all (" + problem + ")");
    return false;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    if (!ensureOpen()) {
        return defaultValue;
    }
    sqlite3_stmt* select = _select;
    const bool value = findRow(select, key) ? sqlite3_column_int64(select, 0) != 0 : defaultValue;
    finishRow(select);
    return value;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    if (!ensureOpen()) {
        return defaultValue;
    }
    sqlite3_stmt* select = _select;
    const int value = findRow(select, key) ? sqlite3_column_int(select, 0) : defaultValue;
    finishRow(select);
    return value;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    if (!ensureOpen()) {
        return defaultValue;
    }
    sqlite3_stmt* select = _select;
    const double value = findRow(select, key) ? sqlite3_column_double(select, 0) : defaultValue;
    finishRow(select);
    return value;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    if (ensureOpen()) {
        upsert(_db, _upsert, key, "bool",
               [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
    }
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    if (ensureOpen()) {
        upsert(_db, _upsert, key, "int", [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
    }
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    if (ensureOpen()) {
        upsert(_db, _upsert, key, "double", [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
    }
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, value);
}

} // namespace engine
