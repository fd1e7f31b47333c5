#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Persistent values by key in an SQLite file, one row per key. Every set is committed before it
// returns, so a crash never loses a change. A file is checked when it opens. Only a regular file
// that is recognisably a damaged store of this game, or any unusable file at the game's own default
// path, is ever renamed aside (with a message naming both paths) for a fresh store, which takes over
// every row the damaged one still gives. Any other file (a path that is not a regular file, another
// program's file, a file it may not write, a file another process keeps locked) is left byte for
// byte, with one message, and the game runs on a store in memory, holding what the file let it read.
class KeyValueStore {
public:
    // How long a read or write waits for another process's lock on the file before it gives up.
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    static KeyValueStore& getInstance();

    // A path that keeps the store in memory only (an SQLite memory database), for runs whose progress
    // is thrown away at their end; isInMemory() stays false, since nothing failed.
    static constexpr const char* IN_MEMORY = ":memory:";

    // The file used from the next access on; closes an open one. Empty means defaultPath().
    void setPath(const std::string& path);
    const std::string& getPath() const { return _path; }
    // The folder under the user's data folder that the program's store lives in, named by the
    // program before the store's first use; until then there is no default path.
    static void setSaveFolder(const std::string& folder);
    // $XDG_DATA_HOME/FOLDER/progress.sqlite, else ~/.local/share/FOLDER/... with the home from HOME
    // or, when HOME is unset, from the password database; empty when no folder was named or there is
    // no home at all (the store then keeps the progress in memory), never a path in the current folder.
    static std::string defaultPath();
    // Writes what is still waiting for a lock (once more), then closes the file.
    void close();
    // True while the values live only in memory (no usable file), after the message that said so.
    bool isInMemory();

    // What the player should hear about the keeping of the progress, besides the log's details.
    enum class Trouble {
        None,
        InMemory,    // no file can keep it: the values live in memory until the game ends
        Recovered,   // the file was damaged; it was kept aside and what it still held carried over
        WriteFailed, // a change could not be written now; it waits in memory for the file
    };
    Trouble getTrouble();
    // The reason in a few plain words ("the disk is full"); empty with Trouble::None.
    const std::string& getTroubleReason() const { return _troubleReason; }
    // Called (on the thread that used the store) each time a new trouble arises.
    void setTroubleListener(std::function<void()> listener) { _troubleListener = std::move(listener); }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // A stored value outside the int range (or a real number) is read into it, with one message
    // naming the key; a value that is not a number gives the default, also with a message.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);
    // Adds delta to the stored integer (defaultValue when missing or no number, as a get reads it) in
    // one statement, so two processes adding to one file never lose each other's amounts. True with the new
    // value read into the int range; false when the file could not take it now (the amount is kept and added
    // later).
    bool addIntegerForKey(const std::string& key, int delta, int defaultValue, int& result);
    // Takes amount (0 or more) from the stored integer only when it holds at least that much, checked
    // and changed in one statement, so two processes can never take the same amount. A value that is
    // missing or no number counts as defaultValue.
    enum class Take { Taken, NotEnough, Failed };
    Take takeIntegerForKey(const std::string& key, int amount, int defaultValue, int& result);
    // Sets the flag true where it is not yet set, in one statement: of two processes only one ever
    // gets Set. Failed when the file could not take it now (nothing changed).
    enum class Once { Set, WasSet, Failed };
    Once setBoolOnceForKey(const std::string& key);

    // Many gets in one read of the file: while a ReadScope lives, the values come from one moment of
    // the file, which is locked once rather than once a key. A set in the scope ends it first, so every
    // set is still committed before it returns. Scopes do not nest; an inner one does nothing.
    class ReadScope {
    public:
        explicit ReadScope(KeyValueStore& store);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        KeyValueStore& _store;
        bool _began = false;
    };

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    // The file's read transaction of a ReadScope: begun on request, ended before any write and on close.
    bool beginReading();
    void endReading();
    enum class OpenResult { Ok, NotAStore, Refused };
    void tell(Trouble trouble, const std::string& reason);
    // Moves the damaged or foreign file at path aside and starts a fresh store there, carrying over
    // what the file still gives when it is the game's own.
    bool replaceBrokenFile(const std::string& path, const std::string& problem, bool ours);
    // The store in memory, filled with the file's values when the file can still be read.
    bool openInMemory(const std::string& readableFile);
    // A write the file could not take (locked too long, disk full): kept and tried again before the
    // next write, so the memory copy and the file agree again as soon as the file allows.
    struct Pending {
        bool isSet = false;
        const char* type = "int";
        bool isReal = false;
        std::int64_t integer = 0;
        double real = 0.0;
        std::int64_t added = 0;
        int defaultValue = 0;
    };

    KeyValueStore() = default;
    ~KeyValueStore();
    // Opens the file on first use; falls back to a store in memory (with a message) when no file
    // can be used, so the game still runs and is only unable to keep its progress.
    bool ensureOpen();
    OpenResult openFile(const std::string& path, std::string& problem, bool& ours);
    // Runs the bound statement; on failure keeps the change as pending and says so once.
    bool write(sqlite3_stmt* statement, const std::string& key);
    // The first failed write of an open file says so; later ones wait quietly with it.
    void reportWriteFailure(const std::string& key);
    bool writePending(const std::string& key, const Pending& pending);
    bool flushPending();
    void setValue(const std::string& key, const Pending& value);
    // The row of key with any pending change applied: false when there is none.
    bool readValue(const std::string& key, bool& isReal, std::int64_t& integer, double& real, bool& isNumber);
    // A stored number read into the int range; clamped says whether it had to be.
    static int toInt(bool isReal, std::int64_t integer, double real, bool& clamped);
    // A stored number as a message shows it.
    static std::string describe(bool isReal, std::int64_t integer, double real);

    std::string _path;
    std::string _openPath;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _add = nullptr;
    sqlite3_stmt* _take = nullptr;
    sqlite3_stmt* _setOnce = nullptr;
    // A closed store in memory, emptied, with its statements: the next store in memory takes it over
    // rather than building a database (a run of many games opens one per game).
    sqlite3* _spareDb = nullptr;
    sqlite3_stmt* _spareStatements[5] = {};
    std::map<std::string, Pending> _pending;
    // When the current wait for another process's lock began (the busy handler's clock).
    std::chrono::steady_clock::time_point _busySince;
    bool _inMemory = false;
    bool _toldWriteFailure = false;
    bool _reading = false;
    Trouble _trouble = Trouble::None;
    std::string _troubleReason;
    std::function<void()> _troubleListener;
};

} // namespace engine
