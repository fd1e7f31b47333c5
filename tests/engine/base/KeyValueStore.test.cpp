#include "engine/base/KeyValueStore.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST_F(KeyValueStoreTest, AGarbageFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, it is a shopping list\n" + std::string(2000, 'x');
    writeFile(_path, garbage);
    const std::string moved = _path + ".broken-1700000000";

    EXPECT_EQ(store().getIntegerForKey("apples", 5), 5);
    store().setIntegerForKey("apples", 6);
    EXPECT_EQ(store().getIntegerForKey("apples", 5), 6);

    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find(_path + " "), std::string::npos) << _messages[0];
    EXPECT_NE(_messages[0].find(moved), std::string::npos) << _messages[0];
    EXPECT_EQ(readFile(moved), garbage);

    // The fresh store is a real file that keeps its values.
    store().close();
    store().setPath(_path);
    EXPECT_EQ(store().getIntegerForKey("apples", 5), 6);
}

TEST_F(KeyValueStoreTest, ASecondBrokenFileNeverOverwritesTheFirst) {
    writeFile(_path, std::string(100, 'a'));
    store().getIntegerForKey("k");
    store().close();
    writeFile(_path, std::string(100, 'b')); // the clock has not moved: same second
    store().setPath(_path);
    store().getIntegerForKey("k");

    EXPECT_EQ(readFile(_path + ".broken-1700000000"), std::string(100, 'a'));
    EXPECT_EQ(readFile(_path + ".broken-1700000000-1"), std::string(100, 'b'));
    ASSERT_EQ(_messages.size(), 2u);
    EXPECT_NE(_messages[1].find(_path + ".broken-1700000000-1"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ADatabaseOfAnotherShapeIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(name, number); INSERT INTO kv VALUES('apples', 99)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    EXPECT_EQ(store().getIntegerForKey("apples", 1), 1);
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_TRUE(fs::exists(_path + ".broken-1700000000"));
    store().setIntegerForKey("apples", 2);
    EXPECT_EQ(store().getIntegerForKey("apples", 1), 2);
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
        EXPECT_EQ(store().getIntegerForKey("apples", 0), 0);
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

    // A lock held past the wait: one message, the values still read back, then saved with the next.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store().setIntegerForKey("apples", 3);
    int lives = 0;
    EXPECT_FALSE(store().addIntegerForKey("lives", 2, 5, lives));
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find("could not save \"apples\" to " + _path), std::string::npos) << _messages[0];
    EXPECT_EQ(store().getIntegerForKey("apples"), 3);
    EXPECT_EQ(store().getIntegerForKey("lives"), 7);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store().setIntegerForKey("pears", 1);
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
