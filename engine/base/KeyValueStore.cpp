#include "engine/base/KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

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
// One statement, so another process's amount added in between is never overwritten.
const char* const kAdd = "INSERT INTO kv(key, type, value) VALUES(?1, 'int', ?2 + ?3) "
                         "ON CONFLICT(key) DO UPDATE SET value = kv.value + ?3 RETURNING value";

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

// What a path that is there but is no regular file is, for the message; "" for a regular file or none.
std::string notAFile(const std::string& path) {
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    switch (type) {
    case fs::file_type::directory:
        return "a directory";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
        return "";
    default:
        return "not a regular file";
    }
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular && !error;
}

// Waits a millisecond at a time until BUSY_TIMEOUT_MS have passed: a lock that another process takes
// and drops again for every short write is caught in one of its gaps, where SQLite's own handler
// sleeps ever longer and can keep missing them.
int waitForLock(void* since, int attempts) {
    auto& start = *static_cast<std::chrono::steady_clock::time_point*>(since);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0) {
        start = now;
    } else if (now - start >= std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS)) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

bool isBusy(int code) {
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

// Steps statement to its end, trying again while another process's lock keeps it busy (SQLite gives
// up at once, without waiting, when waiting could deadlock). Returns the last result code.
int stepToEnd(sqlite3_stmt* statement, std::int64_t* returned, bool* returnedReal, double* returnedDouble) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS);
    for (;;) {
        int rc = sqlite3_step(statement);
        while (rc == SQLITE_ROW) {
            if (returned) {
                *returnedReal = sqlite3_column_type(statement, 0) == SQLITE_FLOAT;
                *returned = sqlite3_column_int64(statement, 0);
                *returnedDouble = sqlite3_column_double(statement, 0);
            }
            rc = sqlite3_step(statement);
        }
        sqlite3_reset(statement);
        if (!isBusy(rc) || std::chrono::steady_clock::now() >= deadline) {
            return rc;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A stored number read into the int range; clamped says whether it had to be.
int toInt(bool isReal, std::int64_t integer, double real, bool& clamped) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    clamped = true;
    if (isReal) {
        if (std::isnan(real)) {
            return 0;
        }
        if (real <= lowest) {
            return lowest;
        }
        if (real >= highest) {
            return highest;
        }
        clamped = false;
        return static_cast<int>(real);
    }
    if (integer < lowest) {
        return lowest;
    }
    if (integer > highest) {
        return highest;
    }
    clamped = false;
    return static_cast<int>(integer);
}

std::string describe(bool isReal, std::int64_t integer, double real) {
    if (!isReal) {
        return std::to_string(integer);
    }
    std::ostringstream out;
    out << real;
    return out.str();
}

// Empty when db holds a usable store (creating the table in an empty file), else why not; notAStore
// tells a file that is no store (garbage, another database) from one that only cannot be used now.
std::string checkStore(sqlite3* db, bool& notAStore) {
    notAStore = false;
    const auto sqliteProblem = [db, &notAStore] {
        const int code = sqlite3_errcode(db) & 0xFF;
        notAStore = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return std::string(sqlite3_errmsg(db));
    };
    // Reading the schema is the first access that fails on a file that is not a database.
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr) !=
        SQLITE_OK) {
        return sqliteProblem();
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
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(tables);
        return sqliteProblem();
    }
    sqlite3_finalize(tables);
    if (!hasKv) {
        if (hasOthers) {
            notAStore = true;
            return "a database of something else (no table kv)";
        }
        if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return sqliteProblem();
        }
        return "";
    }
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &info, nullptr) != SQLITE_OK) {
        return sqliteProblem();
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
        notAStore = true;
        return "table kv has the wrong columns";
    }
    return "";
}

// HOME, else the user's entry in the password database (a service or a cron job may run with no
// HOME); empty when neither names an absolute folder.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "";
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

namespace {
std::string& saveFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void KeyValueStore::setSaveFolder(const std::string& folder) {
    saveFolder() = folder;
}

std::string KeyValueStore::defaultPath() {
    if (saveFolder().empty()) {
        return ""; // the program named no folder of its own
    }
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) {
            return ""; // never the folder the game happened to start in
        }
        base = home + "/.local/share";
    }
    return base + "/" + saveFolder() + "/progress.sqlite";
}

bool KeyValueStore::isInMemory() {
    ensureOpen();
    return _inMemory;
}

KeyValueStore::ReadScope::ReadScope(KeyValueStore& store) : _store(store), _began(store.beginReading()) {}

KeyValueStore::ReadScope::~ReadScope() {
    if (_began) {
        _store.endReading();
    }
}

bool KeyValueStore::beginReading() {
    if (_reading || !ensureOpen()) {
        return false;
    }
    // A deferred transaction: the file is locked for reading at the first get and until the end.
    _reading = sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    return _reading;
}

void KeyValueStore::endReading() {
    if (!_reading) {
        return;
    }
    _reading = false;
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void KeyValueStore::close() {
    if (!_db) {
        return;
    }
    endReading();
    if (!_pending.empty() && !flushPending()) {
        Log::message("KeyValueStore: " + _openPath + " stayed locked; " + std::to_string(_pending.size()) +
                     " change(s) since then could not be saved");
    }
    _pending.clear();
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_add);
    _select = _upsert = _add = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
    _inMemory = false;
    _toldWriteFailure = false;
}

KeyValueStore::OpenResult KeyValueStore::openFile(const std::string& path, std::string& problem) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult result = OpenResult::Ok;
    problem.clear();
    if (code != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "cannot open";
        result = OpenResult::Refused;
    } else {
        sqlite3_busy_handler(db, waitForLock, &_busySince);
        bool notAStore = false;
        if (sqlite3_db_readonly(db, "main") == 1) {
            // SQLite opens a file it may only read read-only; every later save would fail.
            problem = "the game may not write it";
            result = OpenResult::Refused;
        } else if (!(problem = checkStore(db, notAStore)).empty()) {
            if (isBusy(sqlite3_errcode(db))) {
                problem = "another process keeps it locked (waited " +
                          std::to_string(BUSY_TIMEOUT_MS / 1000) + " s)";
            }
            result = notAStore ? OpenResult::NotAStore : OpenResult::Refused;
        }
    }
    if (result == OpenResult::Ok && (sqlite3_prepare_v2(db, kSelect, -1, &_select, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kAdd, -1, &_add, nullptr) != SQLITE_OK)) {
        problem = sqlite3_errmsg(db);
        result = OpenResult::Refused;
    }
    if (result != OpenResult::Ok) {
        sqlite3_finalize(_select);
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_add);
        _select = _upsert = _add = nullptr;
        sqlite3_close(db);
        return result;
    }
    _db = db;
    _openPath = path;
    return result;
}

bool KeyValueStore::ensureOpen() {
    if (_db) {
        return true;
    }
    const std::string path = _path.empty() ? defaultPath() : _path;
    const std::string keptInMemory = "; progress is kept in memory until the game ends";
    std::string problem = path.empty() ? std::string() : notAFile(path);
    if (path.empty()) {
        Log::message("KeyValueStore: no place for the progress (XDG_DATA_HOME and HOME are unset and the "
                     "password database has no home folder)" +
                     keptInMemory);
    } else if (!problem.empty()) {
        problem = "it is " + problem + ", not a save file; left as it is";
    } else {
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) {
            std::error_code ignored;
            fs::create_directories(parent, ignored);
        }
        OpenResult result = openFile(path, problem);
        if (result == OpenResult::Ok) {
            return true;
        }
        // Only a regular file that was opened and found to be no store is moved, never a link.
        if (result == OpenResult::NotAStore && isRegularFile(path)) {
            const std::string moved = moveAside(path);
            if (!moved.empty()) {
                Log::message("KeyValueStore: " + path + " is not a usable store (" + problem +
                             "); moved it to " + moved + " and started a fresh store");
                if ((result = openFile(path, problem)) == OpenResult::Ok) {
                    return true;
                }
            }
        }
        problem += "; left as it is";
    }
    if (!path.empty()) {
        Log::message("KeyValueStore: cannot use " + path + " (" + problem + ")" + keptInMemory);
    }
    if (openFile(":memory:", problem) == OpenResult::Ok) {
        _inMemory = true;
        return true;
    }
    Log::message("KeyValueStore: no store at all (" + problem + ")");
    return false;
}

bool KeyValueStore::write(sqlite3_stmt* statement, const std::string& key) {
    const int rc = stepToEnd(statement, nullptr, nullptr, nullptr);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        return true;
    }
    reportWriteFailure(key);
    return false;
}

void KeyValueStore::reportWriteFailure(const std::string& key) {
    if (!_toldWriteFailure) {
        _toldWriteFailure = true;
        Log::message(
            "KeyValueStore: could not save \"" + key + "\" to " + _openPath + " (" + sqlite3_errmsg(_db) +
            "); it and any later change the file cannot take yet are kept in memory and saved with the "
            "next change it takes");
    }
}

bool KeyValueStore::writePending(const std::string& key, const Pending& pending) {
    if (pending.isSet) {
        sqlite3_bind_text(_upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(_upsert, 2, pending.type, -1, SQLITE_STATIC);
        if (pending.isReal) {
            sqlite3_bind_double(_upsert, 3, pending.real);
        } else {
            sqlite3_bind_int64(_upsert, 3, pending.integer);
        }
        if (!write(_upsert, key)) {
            return false;
        }
    }
    if (pending.added != 0 || !pending.isSet) {
        sqlite3_bind_text(_add, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(_add, 2, pending.defaultValue);
        sqlite3_bind_int64(_add, 3, pending.added);
        return write(_add, key);
    }
    return true;
}

bool KeyValueStore::flushPending() {
    while (!_pending.empty()) {
        const auto first = _pending.begin();
        if (!writePending(first->first, first->second)) {
            return false;
        }
        _pending.erase(first);
    }
    return true;
}

void KeyValueStore::setValue(const std::string& key, const Pending& value) {
    if (!ensureOpen()) {
        return;
    }
    endReading();
    // A newer set replaces whatever was waiting for the key.
    _pending.erase(key);
    if (!flushPending() || !writePending(key, value)) {
        _pending[key] = value;
    }
}

bool KeyValueStore::readValue(const std::string& key, bool& isReal, std::int64_t& integer, double& real,
                              bool& isNumber) {
    const auto pending = _pending.find(key);
    bool found = false;
    isNumber = true;
    if (pending != _pending.end() && pending->second.isSet) {
        found = true;
        isReal = pending->second.isReal;
        integer = pending->second.integer;
        real = pending->second.real;
    } else {
        sqlite3_reset(_select);
        sqlite3_bind_text(_select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(_select) == SQLITE_ROW && sqlite3_column_type(_select, 0) != SQLITE_NULL) {
            found = true;
            const int type = sqlite3_column_type(_select, 0);
            isNumber = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
            isReal = type == SQLITE_FLOAT;
            integer = sqlite3_column_int64(_select, 0);
            real = sqlite3_column_double(_select, 0);
        }
        sqlite3_reset(_select);
        sqlite3_clear_bindings(_select);
    }
    if (pending != _pending.end() && pending->second.added != 0) {
        if (!found) {
            found = true;
            isReal = false;
            integer = pending->second.defaultValue;
        }
        if (isReal) {
            real += static_cast<double>(pending->second.added);
        } else {
            integer += pending->second.added;
        }
    }
    if (found && !isNumber) {
        Log::warnOnce(_openPath + ":" + key, "KeyValueStore: " + _openPath + ": \"" + key +
                                                 "\" does not hold a number; read as its default");
    }
    return found && isNumber;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    return isReal ? real != 0.0 : integer != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    bool clamped = false;
    const int value = toInt(isReal, integer, real, clamped);
    if (clamped) {
        Log::warnOnce(_openPath + ":" + key, "KeyValueStore: " + _openPath + ": \"" + key + "\" holds " +
                                                 describe(isReal, integer, real) +
                                                 ", more than a whole number " +
                                                 "the game can hold; read as " + std::to_string(value));
    }
    return value;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    return isReal ? real : static_cast<double>(integer);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    const double value = getDoubleForKey(key, defaultValue);
    constexpr double highest = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -highest, highest));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    Pending set;
    set.isSet = true;
    set.type = "bool";
    set.integer = value ? 1 : 0;
    setValue(key, set);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Pending set;
    set.isSet = true;
    set.integer = value;
    setValue(key, set);
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    Pending set;
    set.isSet = true;
    set.type = "double";
    set.isReal = true;
    set.real = value;
    setValue(key, set);
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, value);
}

bool KeyValueStore::addIntegerForKey(const std::string& key, int delta, int defaultValue, int& result) {
    if (!ensureOpen()) {
        return false;
    }
    endReading();
    if (flushPending()) {
        sqlite3_bind_text(_add, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(_add, 2, defaultValue);
        sqlite3_bind_int(_add, 3, delta);
        std::int64_t integer = 0;
        bool isReal = false;
        double real = 0.0;
        const int rc = stepToEnd(_add, &integer, &isReal, &real);
        sqlite3_clear_bindings(_add);
        if (rc == SQLITE_DONE) {
            bool clamped = false;
            result = toInt(isReal, integer, real, clamped);
            return true;
        }
        reportWriteFailure(key);
    }
    Pending& pending = _pending[key];
    if (!pending.isSet) {
        pending.defaultValue = defaultValue;
    }
    pending.added += delta;
    return false;
}

} // namespace engine
