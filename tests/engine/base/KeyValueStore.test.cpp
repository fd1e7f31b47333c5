#include "engine/base/KeyValueStore.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Sets (or, for null, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        _old = old ? old : "";
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_had) {
            setenv(_name, _old.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    bool _had = false;
    std::string _old;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("kvstore-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "progress.sqlite").string();
        engine::Log::setSink([this](const std::string& text) { _messages.push_back(text); });
        engine::WallClock::setSource([] { return std::int64_t{1700000000}; });
        store().setPath(_path);
        KeyValueStore::setSaveFolder("some-game");
    }
    void TearDown() override {
        KeyValueStore::setSaveFolder("");
        store().close();
        store().setPath("");
        engine::Log::setSink({});
        engine::WallClock::setSource({});
        fs::remove_all(_dir);
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }

    fs::path _dir;
    std::string _path;
    std::vector<std::string> _messages;
};

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    store().setBoolForKey("music", true);
    store().setBoolForKey("sound", false);
    store().setIntegerForKey("apples", 42);
    store().setIntegerForKey("debt", -17);
    store().setIntegerForKey("big", 2147483647);
    store().setDoubleForKey("ratio", -0.125);
    store().setFloatForKey("speed", 1.5f);
    store().setIntegerForKey("apples", 43); // a second set replaces the first

    store().close();
    store().setPath(_path);

    EXPECT_TRUE(store().getBoolForKey("music", false));
    EXPECT_FALSE(store().getBoolForKey("sound", true));
    EXPECT_EQ(store().getIntegerForKey("apples"), 43);
    EXPECT_EQ(store().getIntegerForKey("debt"), -17);
    EXPECT_EQ(store().getIntegerForKey("big"), 2147483647);
    EXPECT_DOUBLE_EQ(store().getDoubleForKey("ratio"), -0.125);
    EXPECT_FLOAT_EQ(store().getFloatForKey("speed"), 1.5f);
    EXPECT_TRUE(_messages.empty());
}

TEST_F(KeyValueStoreTest, EveryStoreInMemoryStartsEmptyAndTheFileIsUntouched) {
    store().setIntegerForKey("apples", 5);
    for (int run = 0; run < 3; ++run) {
        store().setPath(KeyValueStore::IN_MEMORY);
        EXPECT_EQ(store().getIntegerForKey("apples", -1), -1) << run;
        store().setIntegerForKey("apples", 10 + run);
        int added = 0;
        EXPECT_TRUE(store().addIntegerForKey("apples", 1, 0, added));
        EXPECT_EQ(added, 11 + run);
        EXPECT_FALSE(store().isInMemory());
        store().close();
    }
    store().setPath(_path);
    EXPECT_EQ(store().getIntegerForKey("apples"), 5);
    EXPECT_TRUE(_messages.empty());
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
    EXPECT_TRUE(store().getBoolForKey("none", true));
    EXPECT_EQ(store().getIntegerForKey("none", -5), -5);
    EXPECT_EQ(store().getIntegerForKey("none"), 0);
    EXPECT_DOUBLE_EQ(store().getDoubleForKey("none", 2.5), 2.5);
    // Keys are data, never SQL.
    EXPECT_EQ(store().getIntegerForKey("x' OR '1'='1", 9), 9);
    store().setIntegerForKey("x' OR '1'='1", 3);
    EXPECT_EQ(store().getIntegerForKey("x' OR '1'='1", 9), 3);
    EXPECT_EQ(store().getIntegerForKey("none", 7), 7);
}

TEST_F(KeyValueStoreTest, EverySetIsOnDiskBeforeItReturns) {
    store().setIntegerForKey("level", 12);
    // A second connection sees the row while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = 'level'", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(statement, 1), 12);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, ASetOfWhatIsStoredWritesNothingAndAnyChangeIsWritten) {
    // The file change counter in the header (bytes 24 to 27) counts the transactions written.
    const auto writes = [this] {
        const std::string bytes = readFile(_path);
        return bytes.size() < 28
                   ? -1L
                   : (static_cast<long>(static_cast<unsigned char>(bytes[24])) << 24) |
                         (static_cast<unsigned char>(bytes[25]) << 16) |
                         (static_cast<unsigned char>(bytes[26]) << 8) | static_cast<unsigned char>(bytes[27]);
    };
    store().setIntegerForKey("level", 12);
    store().setBoolForKey("music", true);
    store().setDoubleForKey("ratio", 0.5);
    const long before = writes();
    store().setIntegerForKey("level", 12);
    store().setBoolForKey("music", true);
    store().setDoubleForKey("ratio", 0.5);
    EXPECT_EQ(writes(), before) << "the same values again";
    const struct {
        const char* what;
        std::function<void()> set;
    } changes[] = {
        {"another number", [] { store().setIntegerForKey("level", 13); }},
        {"the same number as a double", [] { store().setDoubleForKey("level", 13.0); }},
        {"a flag turned off", [] { store().setBoolForKey("music", false); }},
        {"a new key", [] { store().setIntegerForKey("apples", 0); }},
    };
    long last = before;
    for (const auto& change : changes) {
        change.set();
        EXPECT_GT(writes(), last) << change.what;
        last = writes();
    }
    store().close();
    store().setPath(_path);
    EXPECT_DOUBLE_EQ(store().getDoubleForKey("level"), 13.0);
    EXPECT_FALSE(store().getBoolForKey("music", true));
    EXPECT_EQ(store().getIntegerForKey("apples", 5), 0);
    EXPECT_TRUE(_messages.empty());
}

// The game's own place for its store: whatever unusable file lies there is the game's to replace.
class DefaultPlace {
public:
    explicit DefaultPlace(const fs::path& dir)
        : _dataHome("XDG_DATA_HOME", (dir / "data").c_str()),
          _path((dir / "data" / "some-game" / "progress.sqlite").string()) {
        fs::create_directories(fs::path(_path).parent_path());
    }
    const std::string& path() const { return _path; }

private:
    ScopedEnv _dataHome;
    std::string _path;
};

TEST_F(KeyValueStoreTest, AGarbageFileAtTheGamesOwnPlaceIsMovedAsideAndAFreshStoreStarts) {
    const DefaultPlace place(_dir);
    const std::string garbage = "this is not a database, it is a shopping list\n" + std::string(2000, 'x');
    writeFile(place.path(), garbage);
    const std::string moved = place.path() + ".broken-1700000000";
    store().setPath("");

    EXPECT_EQ(store().getIntegerForKey("apples", 5), 5);
    store().setIntegerForKey("apples", 6);
    EXPECT_EQ(store().getIntegerForKey("apples", 5), 6);

    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find(place.path() + " "), std::string::npos) << _messages[0];
    EXPECT_NE(_messages[0].find(moved), std::string::npos) << _messages[0];
    EXPECT_EQ(readFile(moved), garbage);

    // The fresh store is a real file that keeps its values.
    store().close();
    store().setPath("");
    EXPECT_EQ(store().getIntegerForKey("apples", 5), 6);
}

TEST_F(KeyValueStoreTest, ASecondBrokenFileNeverOverwritesTheFirst) {
    const DefaultPlace place(_dir);
    writeFile(place.path(), std::string(100, 'a'));
    store().setPath("");
    store().getIntegerForKey("k");
    store().close();
    writeFile(place.path(), std::string(100, 'b')); // the clock has not moved: same second
    store().setPath("");
    store().getIntegerForKey("k");

    EXPECT_EQ(readFile(place.path() + ".broken-1700000000"), std::string(100, 'a'));
    EXPECT_EQ(readFile(place.path() + ".broken-1700000000-1"), std::string(100, 'b'));
    ASSERT_EQ(_messages.size(), 2u);
    EXPECT_NE(_messages[1].find(place.path() + ".broken-1700000000-1"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ADatabaseOfAnotherShapeAtTheGamesOwnPlaceIsMovedAside) {
    const DefaultPlace place(_dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(place.path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(name, number); INSERT INTO kv VALUES('apples', 99)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    store().setPath("");

    EXPECT_EQ(store().getIntegerForKey("apples", 1), 1);
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_TRUE(fs::exists(place.path() + ".broken-1700000000"));
    store().setIntegerForKey("apples", 2);
    EXPECT_EQ(store().getIntegerForKey("apples", 1), 2);
}

// A file named by hand that is not a store of this game (a system file, random bytes, another
// program's database) is never moved, written or replaced: the game says so and plays in memory.
TEST_F(KeyValueStoreTest, AFileNamedByHandThatIsNotOneOfTheGamesStoresIsLeftByteForByte) {
    const auto otherDatabase = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    std::string random(3000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    struct Case {
        const char* name;
        std::string bytes; // empty: made by sql
        const char* sql;
    };
    const Case cases[] = {
        {"passwd", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n",
         nullptr},
        {"random.bin", random, nullptr},
        {"users.db", "",
         "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'ann')"},
        {"shape.db", "", "CREATE TABLE kv(name, number); INSERT INTO kv VALUES('apples', 99)"},
        {"mixed.db", "",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); CREATE TABLE users(id, name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (_dir / c.name).string();
        if (c.sql) {
            otherDatabase(path, c.sql);
        } else {
            writeFile(path, c.bytes);
        }
        const std::string before = readFile(path);
        _messages.clear();
        store().setPath(path);
        EXPECT_EQ(store().getTrouble(), KeyValueStore::Trouble::InMemory);
        EXPECT_EQ(store().getTroubleReason(), "the save file belongs to something else");
        store().setIntegerForKey("apples", 7);
        EXPECT_EQ(store().getIntegerForKey("apples"), 7);
        store().close();
        EXPECT_EQ(readFile(path), before);
        ASSERT_EQ(_messages.size(), 1u);
        EXPECT_NE(_messages[0].find("cannot use " + path), std::string::npos) << _messages[0];
        EXPECT_NE(_messages[0].find("not a save file of this game; left as it is"), std::string::npos)
            << _messages[0];
    }
    EXPECT_TRUE(fs::directory_iterator(_dir) != fs::directory_iterator());
    for (const auto& entry : fs::directory_iterator(_dir)) {
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
    }
}

TEST_F(KeyValueStoreTest, TheDefaultPathIsUnderTheDataFolderAndItsFoldersAreMade) {
    ScopedEnv dataHome("XDG_DATA_HOME", (_dir / "data").c_str());
    KeyValueStore::setSaveFolder("");
    EXPECT_EQ(KeyValueStore::defaultPath(), "") << "a program that names no folder has no default path";
    KeyValueStore::setSaveFolder("some-game");

    const std::string expected = (_dir / "data" / "some-game" / "progress.sqlite").string();
    EXPECT_EQ(KeyValueStore::defaultPath(), expected);
    store().setPath("");
    store().setBoolForKey("seen", true);
    EXPECT_TRUE(fs::is_regular_file(expected));
    EXPECT_FALSE(store().isInMemory());
}

TEST_F(KeyValueStoreTest, WithoutADataFolderTheProgressLivesUnderTheHomeFromHomeOrThePasswordDatabase) {
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string fromDatabase = std::string(user->pw_dir) + "/.local/share/some-game/progress.sqlite";
    const std::string home = (_dir / "home").string();
    struct Case {
        const char* home; // null: HOME unset
        std::string expected;
    };
    // A relative HOME would be read from whatever folder the game started in: the database decides.
    for (const Case& c :
         {Case{home.c_str(), home + "/.local/share/some-game/progress.sqlite"}, Case{nullptr, fromDatabase},
          Case{"", fromDatabase}, Case{"somewhere", fromDatabase}}) {
        ScopedEnv homeVar("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultPath(), c.expected) << "HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST_F(KeyValueStoreTest, AHomeThatCannotBeWrittenKeepsTheProgressInMemoryAndSaysSoOnce) {
    // A file where the home folder should be: no folder can be made under it, even by root.
    const fs::path home = _dir / "home-is-a-file";
    writeFile(home, "not a folder");
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv homeVar("HOME", home.c_str());
    const fs::path startedIn = fs::current_path();
    fs::current_path(_dir);

    store().setPath("");
    store().setIntegerForKey("apples", 5);
    EXPECT_EQ(store().getIntegerForKey("apples"), 5);
    store().setIntegerForKey("apples", 6);
    EXPECT_TRUE(store().isInMemory());
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find(home.string() + "/.local/share/some-game/progress.sqlite"), std::string::npos)
        << _messages[0];
    EXPECT_NE(_messages[0].find("kept in memory"), std::string::npos) << _messages[0];
    EXPECT_FALSE(fs::exists(_dir / "some-game")); // never the folder the game started in
    fs::current_path(startedIn);
}

} // namespace

namespace {

// Names in dir other than the store's own file: what a store that moved something aside leaves.
std::vector<std::string> brokenCopies(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// Runs sql on the file through a connection of its own, as another process would.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// A directory, a named pipe or a device given as the save file is never moved or replaced: the
// game says so, naming the path, and keeps its progress in memory.
TEST_F(KeyValueStoreTest, APathThatIsNoRegularFileIsLeftAsItIsAndTheStoreRunsInMemory) {
    const fs::path folder = _dir / "folder";
    fs::create_directories(folder);
    const fs::path pipe = _dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path device = _dir / "device"; // a link to /dev/null: the device itself is never touched
    fs::create_symlink("/dev/null", device);
    for (const auto& [path, kind] :
         {std::pair{folder, "a directory"}, std::pair{pipe, "a named pipe"}, std::pair{device, "a device"}}) {
        SCOPED_TRACE(path.string());
        _messages.clear();
        store().setPath(path.string());
        EXPECT_TRUE(store().isInMemory());
        store().setIntegerForKey("apples", 7);
        EXPECT_EQ(store().getIntegerForKey("apples"), 7);
        ASSERT_EQ(_messages.size(), 1u);
        EXPECT_NE(_messages[0].find(path.string() + " (it is " + kind + ", not a save file; left as it is)"),
                  std::string::npos)
            << _messages[0];
        EXPECT_NE(_messages[0].find("kept in memory"), std::string::npos) << _messages[0];
    }
    store().close();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(brokenCopies(_dir).empty());
}

// A save file the game may not read or write is refused, never taken for a broken one and moved.
TEST_F(KeyValueStoreTest, ASaveFileTheGameMayNotUseIsRefusedAndKept) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not hold for root";
    }
    store().setIntegerForKey("apples", 12);
    store().close();
    const std::string saved = readFile(_path);
    for (const fs::perms perms : {fs::perms::none, fs::perms::owner_read}) {
        SCOPED_TRACE(static_cast<int>(perms));
        _messages.clear();
        fs::permissions(_path, perms);
        store().setPath(_path);
        EXPECT_TRUE(store().isInMemory());
        // A file that may still be read shows the player's own progress.
        EXPECT_EQ(store().getIntegerForKey("apples", 0), perms == fs::perms::none ? 0 : 12);
        store().close();
        fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(_messages.size(), 1u);
        EXPECT_NE(_messages[0].find("cannot use " + _path), std::string::npos) << _messages[0];
        EXPECT_NE(_messages[0].find("left as it is"), std::string::npos) << _messages[0];
        EXPECT_TRUE(brokenCopies(_dir).empty());
        EXPECT_EQ(readFile(_path), saved);
    }
}

// Numbers written by anything else are read into what an int holds, with one message naming the key.
TEST_F(KeyValueStoreTest, StoredValuesBeyondAnIntAreReadIntoItWithOneMessage) {
    store().setIntegerForKey("lives", 3);
    store().close();
    runSql(_path, "INSERT OR REPLACE INTO kv VALUES('lives', 'int', 3800301568);"
                  "INSERT OR REPLACE INTO kv VALUES('debt', 'int', -9223372036854775807);"
                  "INSERT OR REPLACE INTO kv VALUES('clock', 'double', 1e300);"
                  "INSERT OR REPLACE INTO kv VALUES('apples', 'int', 'many');"
                  "INSERT OR REPLACE INTO kv VALUES('ratio', 'double', 2.5)");
    store().setPath(_path);
    EXPECT_EQ(store().getIntegerForKey("lives"), 2147483647);
    EXPECT_EQ(store().getIntegerForKey("lives"), 2147483647);
    EXPECT_EQ(store().getIntegerForKey("debt"), -2147483647 - 1);
    EXPECT_EQ(store().getIntegerForKey("clock"), 2147483647);
    EXPECT_EQ(store().getIntegerForKey("apples", 4), 4);
    EXPECT_EQ(store().getIntegerForKey("ratio"), 2);
    EXPECT_EQ(store().getFloatForKey("clock"), std::numeric_limits<float>::max());
    ASSERT_EQ(_messages.size(), 4u);
    EXPECT_NE(_messages[0].find("\"lives\" holds 3800301568"), std::string::npos) << _messages[0];
    EXPECT_NE(_messages[1].find("\"debt\""), std::string::npos) << _messages[1];
    EXPECT_NE(_messages[2].find("\"clock\" holds 1e+300"), std::string::npos) << _messages[2];
    EXPECT_NE(_messages[3].find("\"apples\" does not hold a number"), std::string::npos) << _messages[3];

    // An amount added beyond the range is kept whole in the file and read into the range.
    int result = 0;
    ASSERT_TRUE(store().addIntegerForKey("lives", 1, 5, result));
    EXPECT_EQ(result, 2147483647);
    ASSERT_TRUE(store().addIntegerForKey("fresh", -2, 5, result));
    EXPECT_EQ(result, 3) << "a missing counter starts from its default";
}

// Another process holding the file's lock: the store waits for it a bounded time; a lock that
// stays is reported once, and the change is kept and written as soon as the file takes it.
TEST_F(KeyValueStoreTest, AWriteWaitsForAnotherProcesssLockAndNeverLosesTheChange) {
    store().setIntegerForKey("apples", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);

    // A lock released within the wait costs nothing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store().setIntegerForKey("apples", 2);
    release.join();
    EXPECT_TRUE(_messages.empty());

    // A lock held past the wait: one message, the player told why, the values still read back, then
    // saved with the next.
    int notices = 0;
    store().setTroubleListener([&notices] { ++notices; });
    EXPECT_EQ(store().getTrouble(), KeyValueStore::Trouble::None);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store().setIntegerForKey("apples", 3);
    int lives = 0;
    EXPECT_FALSE(store().addIntegerForKey("lives", 2, 5, lives));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(store().getTrouble(), KeyValueStore::Trouble::WriteFailed);
    EXPECT_EQ(store().getTroubleReason(), "another program keeps the save file locked");
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find("could not save \"apples\" to " + _path), std::string::npos) << _messages[0];
    EXPECT_EQ(store().getIntegerForKey("apples"), 3);
    EXPECT_EQ(store().getIntegerForKey("lives"), 7);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store().setIntegerForKey("pears", 1);
    EXPECT_EQ(store().getTrouble(), KeyValueStore::Trouble::None);
    store().setTroubleListener({});
    store().close();
    store().setPath(_path);
    EXPECT_EQ(store().getIntegerForKey("apples"), 3);
    EXPECT_EQ(store().getIntegerForKey("lives"), 7);
    EXPECT_EQ(store().getIntegerForKey("pears"), 1);
    EXPECT_EQ(_messages.size(), 1u);
}

// A file locked at start is not mistaken for a broken one: the game says so and runs in memory.
TEST_F(KeyValueStoreTest, AFileLockedAtStartIsReportedAndLeftAsItIs) {
    store().setIntegerForKey("apples", 9);
    store().close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store().setPath(_path);
    EXPECT_TRUE(store().isInMemory());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find(_path + " (another process keeps it locked"), std::string::npos)
        << _messages[0];
    EXPECT_NE(_messages[0].find("kept in memory"), std::string::npos) << _messages[0];
    EXPECT_TRUE(brokenCopies(_dir).empty());
    store().close();
    store().setPath(_path);
    EXPECT_EQ(store().getIntegerForKey("apples"), 9);
}

namespace {

// The number of rows under key in the file, read through a connection of its own.
int rowsOf(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT count(*) FROM kv NOT INDEXED WHERE key = '" + key + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

int rootPageOf(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    int page = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            page = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return page;
}

std::string quickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

} // namespace

// A store of the game's whose key index lost a page (the table's rows intact, the index that finds
// them gone) is no sound store: it is kept aside, every row it still gives goes into a fresh store,
// and the player hears so; a later write finds its key and adds no second row.
TEST_F(KeyValueStoreTest, ADamagedStoreIsKeptAsideAndWhatItHeldIsCarriedIntoAFreshOne) {
    for (const bool namedByHand : {true, false}) {
        SCOPED_TRACE(namedByHand ? "named by hand" : "at the game's own place");
        const DefaultPlace place(_dir / (namedByHand ? "a" : "b"));
        const std::string path = namedByHand ? (_dir / "a" / "mine.sqlite").string() : place.path();
        store().setPath(namedByHand ? path : "");
        for (int i = 0; i < 300; ++i) {
            store().setIntegerForKey("a-key-long-enough-to-fill-the-index-" + std::to_string(i), i);
        }
        store().setIntegerForKey("z_lifenum", 2);
        store().close();
        // The key index's first page lost, as a write cut short leaves it: zeros.
        const int indexPage = rootPageOf(path, "sqlite_autoindex_kv_1");
        ASSERT_GT(indexPage, 1);
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(indexPage - 1) * 4096);
            file.write(std::string(4096, '\0').data(), 4096);
        }
        const std::string damaged = readFile(path);
        ASSERT_NE(quickCheck(path), "ok");

        _messages.clear();
        int notices = 0;
        store().setTroubleListener([&notices] { ++notices; });
        store().setPath(namedByHand ? path : "");
        EXPECT_EQ(store().getIntegerForKey("z_lifenum", 5), 2);
        EXPECT_EQ(store().getTrouble(), KeyValueStore::Trouble::Recovered);
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(store().isInMemory());
        for (int i = 0; i < 300; i += 37) {
            EXPECT_EQ(
                store().getIntegerForKey("a-key-long-enough-to-fill-the-index-" + std::to_string(i), -1), i);
        }
        store().setIntegerForKey("z_lifenum", 1);
        store().close();
        store().setTroubleListener({});
        EXPECT_EQ(quickCheck(path), "ok");
        EXPECT_EQ(rowsOf(path, "z_lifenum"), 1);
        ASSERT_EQ(_messages.size(), 1u);
        EXPECT_NE(_messages[0].find(path + " is a damaged store"), std::string::npos) << _messages[0];
        EXPECT_NE(_messages[0].find("kept it as " + path + ".broken-1700000000"), std::string::npos)
            << _messages[0];
        EXPECT_NE(_messages[0].find("carried the 301 value(s)"), std::string::npos) << _messages[0];
        EXPECT_EQ(readFile(path + ".broken-1700000000"), damaged) << "kept as it was";
    }
}

// A counter that holds no number (NULL, text, bytes) reads as its default, and adding or taking
// starts from that same default: the counter and its reading never disagree.
TEST_F(KeyValueStoreTest, ACounterThatHoldsNoNumberCountsFromItsDefault) {
    store().setIntegerForKey("seed", 0);
    store().close();
    runSql(_path,
           "INSERT INTO kv VALUES('null', 'int', NULL); INSERT INTO kv VALUES('text', 'int', 'abc');"
           "INSERT INTO kv VALUES('bytes', 'int', X'00ff');"
           "INSERT INTO kv VALUES('null2', 'int', NULL); INSERT INTO kv VALUES('text2', 'int', 'abc')");
    store().setPath(_path);
    for (const char* key : {"null", "text", "bytes"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store().getIntegerForKey(key, 5), 5);
        int result = 0;
        ASSERT_TRUE(store().addIntegerForKey(key, -1, 5, result));
        EXPECT_EQ(result, 4);
        EXPECT_EQ(store().getIntegerForKey(key, 5), 4);
    }
    int result = 0;
    EXPECT_EQ(store().takeIntegerForKey("null2", 1, 5, result), KeyValueStore::Take::Taken);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(store().takeIntegerForKey("text2", 6, 5, result), KeyValueStore::Take::NotEnough);
    EXPECT_EQ(result, 5);
}

// Taking an amount and setting a flag once are decided by the file, not by what this process last
// read: a second process that took the last life or set the flag first is never overruled.
TEST_F(KeyValueStoreTest, TakingAndSettingOnceAreDecidedByTheFile) {
    int result = 0;
    EXPECT_EQ(store().takeIntegerForKey("lives", 1, 5, result), KeyValueStore::Take::Taken);
    EXPECT_EQ(result, 4);
    runSql(_path, "UPDATE kv SET value = 0 WHERE key = 'lives'"); // another copy spent the rest
    EXPECT_EQ(store().takeIntegerForKey("lives", 1, 5, result), KeyValueStore::Take::NotEnough);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(store().getIntegerForKey("lives", 5), 0);
    EXPECT_EQ(store().takeIntegerForKey("apples", 1, 0, result), KeyValueStore::Take::NotEnough);
    EXPECT_EQ(store().getIntegerForKey("apples", -1), -1) << "nothing written for a missing counter";
    runSql(_path, "INSERT INTO kv VALUES('apples', 'int', 50)");
    EXPECT_EQ(store().takeIntegerForKey("apples", 50, 0, result), KeyValueStore::Take::Taken);
    EXPECT_EQ(result, 0);

    EXPECT_EQ(store().setBoolOnceForKey("won3"), KeyValueStore::Once::Set);
    EXPECT_EQ(store().setBoolOnceForKey("won3"), KeyValueStore::Once::WasSet);
    runSql(_path, "INSERT INTO kv VALUES('won4', 'bool', 1); INSERT INTO kv VALUES('won5', 'bool', 0);"
                  "INSERT INTO kv VALUES('won6', 'bool', NULL)");
    EXPECT_EQ(store().setBoolOnceForKey("won4"), KeyValueStore::Once::WasSet);
    EXPECT_EQ(store().setBoolOnceForKey("won5"), KeyValueStore::Once::Set);
    EXPECT_EQ(store().setBoolOnceForKey("won6"), KeyValueStore::Once::Set);
    EXPECT_TRUE(store().getBoolForKey("won6"));
}

// For a file named by hand, the store makes no folder: its folder must be there. At the game's own
// place it makes only the game's folder, never a tree under a home that does not exist.
TEST_F(KeyValueStoreTest, OnlyTheGamesOwnFolderIsEverMade) {
    const fs::path missing = _dir / "no" / "such" / "folder";
    store().setPath((missing / "save.sqlite").string());
    EXPECT_TRUE(store().isInMemory());
    EXPECT_FALSE(fs::exists(_dir / "no"));
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find("its folder " + missing.string() + " does not exist"), std::string::npos)
        << _messages[0];

    _messages.clear();
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", (_dir / "gone").c_str());
    store().setPath("");
    EXPECT_TRUE(store().isInMemory());
    EXPECT_FALSE(fs::exists(_dir / "gone"));

    fs::create_directories(_dir / "home");
    ScopedEnv realHome("HOME", (_dir / "home").c_str());
    store().setPath("");
    EXPECT_FALSE(store().isInMemory());
    EXPECT_TRUE(fs::is_directory(_dir / "home" / ".local" / "share" / "some-game"));
}
