#include "engine/base/KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
// A set that changes nothing (the value and its type as stored) writes nothing: no journal, no
// waiting for the disk, on a frame that saves what it already holds.
const char* const kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value "
    "WHERE kv.type IS NOT excluded.type OR typeof(kv.value) IS NOT typeof(excluded.value) "
    "OR kv.value IS NOT excluded.value";
// One statement, so another process's amount added in between is never overwritten.
// A value that is no number (NULL, text, bytes) is what a read takes for the default: the amount is
// added to the default then, so the counter and its reading never disagree.
const char* const kAdd = "INSERT INTO kv(key, type, value) VALUES(?1, 'int', ?2 + ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = 'int', value = "
                         "(CASE WHEN typeof(kv.value) IN ('integer', 'real') THEN kv.value ELSE ?2 END) + ?3 "
                         "RETURNING value";
// Sets a flag only where it is not yet set; the row count tells whether this call set it.
const char* const kSetOnce = "INSERT INTO kv(key, type, value) VALUES(?1, 'bool', 1) "
                             "ON CONFLICT(key) DO UPDATE SET type = 'bool', value = 1 "
                             "WHERE NOT (typeof(kv.value) IN ('integer', 'real') AND kv.value != 0)";
// Takes ?3 from the counter only where it holds that much (a missing or non-number value counting
// as the default ?2); no row returned means there was not enough.
const char* const kTake =
    "INSERT INTO kv(key, type, value) SELECT ?1, 'int', ?2 - ?3 "
    "WHERE ?2 >= ?3 OR EXISTS(SELECT 1 FROM kv WHERE key = ?1) "
    "ON CONFLICT(key) DO UPDATE SET type = 'int', value = "
    "(CASE WHEN typeof(kv.value) IN ('integer', 'real') THEN kv.value ELSE ?2 END) - ?3 "
    "WHERE (CASE WHEN typeof(kv.value) IN ('integer', 'real') THEN kv.value ELSE ?2 END) "
    ">= ?3 RETURNING value";
// What a store of this game carries in its file header (the letters "OrCa"), so that a damaged one is
// still known as the game's own.
constexpr std::uint32_t kApplicationId = 0x4F724361;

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
int stepToEnd(sqlite3_stmt* statement, std::int64_t* returned, bool* returnedReal, double* returnedDouble,
              bool* hadRow = nullptr) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS);
    for (;;) {
        int rc = sqlite3_step(statement);
        while (rc == SQLITE_ROW) {
            if (hadRow) {
                *hadRow = true;
            }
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

// True when the file's header carries the mark of this game's stores (a damaged store is then still
// known as the game's own, even when its schema cannot be read).
bool carriesOurMark(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[72] = {};
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
        return false;
    }
    const auto byte = [&header](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i]));
    };
    return (byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71)) == kApplicationId;
}

// Empty when db holds a usable store (creating the table in an empty file), else why not; notAStore
// tells a file that is no store (garbage, another database, a damaged store) from one that only
// cannot be used now, and ours a file that is recognisably a store of this game.
std::string checkStore(sqlite3* db, bool& notAStore, bool& ours) {
    notAStore = false;
    ours = false;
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
    if (hasOthers) {
        // A store of this game holds its one table and nothing else: this is another program's.
        notAStore = true;
        return hasKv ? "a database of something else (tables besides kv)"
                     : "a database of something else (no table kv)";
    }
    if (!hasKv) {
        const std::string create = std::string(kCreateTable) + "; PRAGMA application_id = " +
                                   std::to_string(static_cast<std::int32_t>(kApplicationId));
        if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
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
    ours = true;
    // A store cut short or with a broken page reads as sound until a lookup meets the damage, and
    // later writes would add rows beside the ones the broken index no longer finds.
    sqlite3_stmt* check = nullptr;
    std::string verdict = "ok";
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        return sqliteProblem();
    }
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else if (rc != SQLITE_DONE) {
        verdict = sqlite3_errmsg(db);
        if (isBusy(rc)) {
            sqlite3_finalize(check);
            return verdict;
        }
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        notAStore = true;
        return "damaged: " + verdict;
    }
    return "";
}

// One row of a store, as read from a damaged file.
struct Row {
    std::string type;
    int kind = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// Every row that can still be read from the store at path, by key; a key met twice (a write after
// the damage added a second row) keeps its later row.
std::map<std::string, Row> readWhatRemains(const std::string& path) {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv ORDER BY rowid", -1, &all, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
                if (!key) {
                    continue;
                }
                Row row;
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
                row.type = type ? type : "int";
                row.kind = sqlite3_column_type(all, 2);
                row.integer = sqlite3_column_int64(all, 2);
                row.real = sqlite3_column_double(all, 2);
                if (row.kind == SQLITE_TEXT || row.kind == SQLITE_BLOB) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(all, 2));
                    row.text.assign(bytes ? bytes : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(all, 2)));
                    row.kind = SQLITE_TEXT;
                }
                rows[key] = row;
            }
        }
        sqlite3_finalize(all);
    }
    sqlite3_close(db);
    return rows;
}

// Writes rows into the fresh store db in one transaction; the number written.
std::size_t writeRows(sqlite3* db, const std::map<std::string, Row>& rows) {
    sqlite3_stmt* insert = nullptr;
    if (rows.empty() || sqlite3_prepare_v2(db, kUpsert, -1, &insert, nullptr) != SQLITE_OK) {
        return 0;
    }
    std::size_t written = 0;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [key, row] : rows) {
        sqlite3_bind_text(insert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.type.c_str(), -1, SQLITE_TRANSIENT);
        switch (row.kind) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(insert, 3, row.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(insert, 3, row.real);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(insert, 3, row.text.c_str(), static_cast<int>(row.text.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 3);
        }
        written += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return written;
}

// Short words for the player on why a write failed, from SQLite's result code.
std::string reasonOf(int code, const char* detail) {
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "the save file may not be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program keeps the save file locked";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the save file is damaged";
    case SQLITE_IOERR:
        return "the disk would not take it";
    default:
        return detail ? detail : "the save file would not take it";
    }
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

// Makes the folder the store's file goes in, when it may: at the game's own place, only the game's
// folder under a data folder whose parent is there (never a whole tree under a home that does not
// exist); for a file named by hand, nothing: its folder must be there. Empty when the folder is there.
std::string makeFolderFor(const std::string& path, bool isDefault) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (parent.empty() || fs::is_directory(parent, error)) {
        return "";
    }
    if (!isDefault) {
        return "its folder " + parent.string() + " does not exist";
    }
    // <data folder>/orchard-cascade; the data folder is $XDG_DATA_HOME or <home>/.local/share.
    const fs::path dataFolder = parent.parent_path();
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const fs::path mustExist =
        dataHome && dataHome[0] == '/' ? dataFolder.parent_path() : dataFolder.parent_path().parent_path();
    if (!fs::is_directory(mustExist, error)) {
        return "the folder " + mustExist.string() + " that would hold it does not exist";
    }
    fs::create_directories(parent, error);
    if (error) {
        return "cannot make its folder " + parent.string() + ": " + error.message();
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
    for (sqlite3_stmt*& statement : _spareStatements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(_spareDb);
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
        Log::message("KeyValueStore: " + _openPath + " would still not take the last " +
                     std::to_string(_pending.size()) + " change(s) (" + _troubleReason +
                     "); they could not be saved");
    }
    _pending.clear();
    sqlite3_stmt** statements[5] = {&_select, &_upsert, &_add, &_take, &_setOnce};
    if (_openPath == IN_MEMORY && !_spareDb &&
        sqlite3_exec(_db, "DELETE FROM kv", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Emptied, it is as a new one: kept for the next store in memory.
        _spareDb = _db;
        for (std::size_t i = 0; i < 5; ++i) {
            sqlite3_reset(*statements[i]);
            sqlite3_clear_bindings(*statements[i]);
            _spareStatements[i] = *statements[i];
            *statements[i] = nullptr;
        }
    } else {
        for (sqlite3_stmt** statement : statements) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(_db);
    }
    _db = nullptr;
    _inMemory = false;
    _toldWriteFailure = false;
    _trouble = Trouble::None;
    _troubleReason.clear();
}

KeyValueStore::Trouble KeyValueStore::getTrouble() {
    ensureOpen();
    return _trouble;
}

void KeyValueStore::tell(Trouble trouble, const std::string& reason) {
    _trouble = trouble;
    _troubleReason = reason;
    if (_troubleListener) {
        _troubleListener();
    }
}

KeyValueStore::OpenResult KeyValueStore::openFile(const std::string& path, std::string& problem, bool& ours) {
    problem.clear();
    ours = false;
    if (path == IN_MEMORY && _spareDb) {
        _db = _spareDb;
        _spareDb = nullptr;
        sqlite3_stmt** statements[5] = {&_select, &_upsert, &_add, &_take, &_setOnce};
        for (std::size_t i = 0; i < 5; ++i) {
            *statements[i] = _spareStatements[i];
            _spareStatements[i] = nullptr;
        }
        _openPath = path;
        return OpenResult::Ok;
    }
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult result = OpenResult::Ok;
    problem.clear();
    ours = false;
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
        } else if (!(problem = checkStore(db, notAStore, ours)).empty()) {
            if (isBusy(sqlite3_errcode(db))) {
                problem = "another process keeps it locked (waited " +
                          std::to_string(BUSY_TIMEOUT_MS / 1000) + " s)";
                notAStore = false;
            }
            result = notAStore ? OpenResult::NotAStore : OpenResult::Refused;
            ours = ours || (notAStore && carriesOurMark(path));
        }
    }
    if (result == OpenResult::Ok && (sqlite3_prepare_v2(db, kSelect, -1, &_select, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kAdd, -1, &_add, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kTake, -1, &_take, nullptr) != SQLITE_OK ||
                                     sqlite3_prepare_v2(db, kSetOnce, -1, &_setOnce, nullptr) != SQLITE_OK)) {
        problem = sqlite3_errmsg(db);
        result = OpenResult::Refused;
    }
    if (result != OpenResult::Ok) {
        for (sqlite3_stmt** statement : {&_select, &_upsert, &_add, &_take, &_setOnce}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db);
        return result;
    }
    _db = db;
    _openPath = path;
    return result;
}

bool KeyValueStore::replaceBrokenFile(const std::string& path, const std::string& problem, bool ours) {
    const std::map<std::string, Row> rows = ours ? readWhatRemains(path) : std::map<std::string, Row>();
    const std::string moved = moveAside(path);
    if (moved.empty()) {
        return false;
    }
    std::string again;
    bool fresh = false;
    if (openFile(path, again, fresh) != OpenResult::Ok) {
        Log::message("KeyValueStore: " + path + " is not a usable store (" + problem + "); moved it to " +
                     moved + ", but no fresh store could start there (" + again + ")");
        return false;
    }
    if (!ours) {
        Log::message("KeyValueStore: " + path + " is not a usable store (" + problem + "); moved it to " +
                     moved + " and started a fresh store");
        return true;
    }
    const std::size_t carried = writeRows(_db, rows);
    Log::message("KeyValueStore: " + path + " is a damaged store (" + problem + "); kept it as " + moved +
                 " and carried the " + std::to_string(carried) +
                 " value(s) it still held into a fresh store");
    tell(Trouble::Recovered, "the save file was damaged; what it still held was kept");
    return true;
}

bool KeyValueStore::openInMemory(const std::string& readableFile) {
    std::string problem;
    bool ours = false;
    if (openFile(IN_MEMORY, problem, ours) != OpenResult::Ok) {
        Log::message("KeyValueStore: no store at all (" + problem + ")");
        return false;
    }
    _inMemory = true;
    if (!readableFile.empty()) {
        // A file that may be read but not written still shows the player's own progress.
        writeRows(_db, readWhatRemains(readableFile));
    }
    return true;
}

bool KeyValueStore::ensureOpen() {
    if (_db) {
        return true;
    }
    const bool isDefault = _path.empty() || _path == defaultPath();
    const std::string path = _path.empty() ? defaultPath() : _path;
    const std::string keptInMemory = "; progress is kept in memory until the game ends";
    std::string problem = path.empty() ? std::string() : notAFile(path);
    std::string reason = "the save file cannot be used";
    std::string readable;
    if (path.empty()) {
        Log::message("KeyValueStore: no place for the progress (XDG_DATA_HOME and HOME are unset and the "
                     "password database has no home folder)" +
                     keptInMemory);
        reason = "there is no place to keep it";
    } else if (!problem.empty()) {
        problem = "it is " + problem + ", not a save file; left as it is";
        reason = "the save path is no file";
    } else if (!(problem = makeFolderFor(path, isDefault)).empty()) {
        reason = "the save file's folder is missing";
    } else {
        bool ours = false;
        OpenResult result = openFile(path, problem, ours);
        if (result == OpenResult::Ok) {
            return true;
        }
        // Only a regular file is moved, never a link; and only a store of this game's, or whatever
        // lies at the game's own place: a file named by hand that is anything else is not ours.
        if (result == OpenResult::NotAStore && isRegularFile(path) && (ours || isDefault)) {
            if (replaceBrokenFile(path, problem, ours)) {
                return true;
            }
        }
        if (result == OpenResult::NotAStore && !ours) {
            problem += "; it is not a save file of this game";
            reason = "the save file belongs to something else";
        } else if (result == OpenResult::Refused && isRegularFile(path)) {
            readable = path;
            reason = problem.rfind("another process", 0) == 0 ? "another program keeps the save file locked"
                                                              : "the save file may not be written";
        }
        problem += "; left as it is";
    }
    if (!path.empty()) {
        Log::message("KeyValueStore: cannot use " + path + " (" + problem + ")" + keptInMemory);
    }
    if (!openInMemory(readable)) {
        return false;
    }
    tell(Trouble::InMemory, reason);
    return true;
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
        if (!_inMemory) {
            tell(Trouble::WriteFailed, reasonOf(sqlite3_extended_errcode(_db), sqlite3_errmsg(_db)));
        }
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
    if (_pending.empty()) {
        return true;
    }
    while (!_pending.empty()) {
        const auto first = _pending.begin();
        if (!writePending(first->first, first->second)) {
            return false;
        }
        _pending.erase(first);
    }
    // The file takes changes again: a later failure is a new one, and is told again.
    _toldWriteFailure = false;
    if (_trouble == Trouble::WriteFailed) {
        _trouble = Trouble::None;
        _troubleReason.clear();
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

KeyValueStore::Take KeyValueStore::takeIntegerForKey(const std::string& key, int amount, int defaultValue,
                                                     int& result) {
    if (!ensureOpen()) {
        return Take::Failed;
    }
    endReading();
    if (!flushPending()) {
        return Take::Failed;
    }
    sqlite3_bind_text(_take, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(_take, 2, defaultValue);
    sqlite3_bind_int(_take, 3, amount);
    std::int64_t integer = 0;
    bool isReal = false;
    double real = 0.0;
    bool taken = false;
    const int rc = stepToEnd(_take, &integer, &isReal, &real, &taken);
    sqlite3_clear_bindings(_take);
    if (rc != SQLITE_DONE) {
        reportWriteFailure(key);
        return Take::Failed;
    }
    bool clamped = false;
    if (!taken) {
        // Nothing taken: the caller is given what the store holds now.
        result = getIntegerForKey(key, defaultValue);
        return Take::NotEnough;
    }
    result = toInt(isReal, integer, real, clamped);
    return Take::Taken;
}

KeyValueStore::Once KeyValueStore::setBoolOnceForKey(const std::string& key) {
    if (!ensureOpen()) {
        return Once::Failed;
    }
    endReading();
    if (!flushPending()) {
        return Once::Failed;
    }
    sqlite3_bind_text(_setOnce, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = stepToEnd(_setOnce, nullptr, nullptr, nullptr);
    sqlite3_clear_bindings(_setOnce);
    if (rc != SQLITE_DONE) {
        reportWriteFailure(key);
        return Once::Failed;
    }
    return sqlite3_changes(_db) > 0 ? Once::Set : Once::WasSet;
}

} // namespace engine
