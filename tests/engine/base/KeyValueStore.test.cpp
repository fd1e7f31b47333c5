#include "engine/base/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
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
    }
    void TearDown() override {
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

TEST_F(KeyValueStoreTest, TheDefaultPathIsUnderTheDataFolderAndItsFoldersAreMade) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (_dir / "data").c_str(), 1);

    const std::string expected = (_dir / "data" / "orchard-cascade" / "progress.sqlite").string();
    EXPECT_EQ(KeyValueStore::defaultPath(), expected);
    store().setPath("");
    store().setBoolForKey("seen", true);
    EXPECT_TRUE(fs::is_regular_file(expected));

    store().close();
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
