#include "game/data/GameData.h"

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/screens/GameValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>
#include <sqlite3.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t FIRST_RUN_TIME = 1712345679;

// Each test starts a run on a new, empty store file at a fixed time.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        _path = fs::temp_directory_path() /
                ("orchard-progress-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        fs::remove(_path);
        engine::WallClock::setSource([] { return FIRST_RUN_TIME; });
        store().setPath(_path.string());
        GameValues::reset();
        data = GameData::getInstance();
    }

    void TearDown() override {
        store().close();
        engine::WallClock::setSource({});
        fs::remove(_path);
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    // Closes the store file and reads everything again, as the next start of the game does.
    void restart() {
        store().close();
        store().setPath(_path.string());
        GameValues::reset();
        data = GameData::getInstance();
    }

    std::string savePath() const { return _path.string(); }

    GameData* data = nullptr;

private:
    fs::path _path;
};

TEST_F(GameDataTest, IsOneInstance) {
    EXPECT_EQ(GameData::getInstance(), data);
}

TEST_F(GameDataTest, FirstRunStartsWithFiveLivesAndTheClockAtThePresent) {
    EXPECT_EQ(data->getLifeNum(), 5);
    EXPECT_EQ(data->getMaxLife(), 5);
    EXPECT_EQ(data->getLifeTime(), FIRST_RUN_TIME);
    for (int level = 0; level < GameData::LEVEL_NUM; ++level) {
        EXPECT_FALSE(data->getLevelOpen(level)) << level;
        EXPECT_FALSE(data->getLevelGetJiangLi(level)) << level;
        EXPECT_EQ(data->getLevelMaxScore(level), 0) << level;
        EXPECT_EQ(data->getLevelRate(level), 0) << level;
    }
    for (int prop = 0; prop < GameData::PROP_NUM; ++prop)
        EXPECT_EQ(data->getPropNum(prop), 0) << prop;
    for (int teach = 0; teach < GameData::TEACH_NUM; ++teach)
        EXPECT_FALSE(data->getTeachbool(teach)) << teach;
    EXPECT_EQ(data->getAppleNum(), 0);
    EXPECT_EQ(data->getZuanShiNum(), 0);
    EXPECT_EQ(data->getLastLev(), 0);
}

// Counters add a signed amount and write the key before returning; nothing clamps.
TEST_F(GameDataTest, CountersAddAndEveryChangeIsStoredAtOnce) {
    data->saveLifeNum(-1);
    EXPECT_EQ(data->getLifeNum(), 4);
    EXPECT_EQ(store().getIntegerForKey("z_lifenum", -99), 4);

    data->savePropNum(2, 3);
    data->savePropNum(2, 3);
    EXPECT_EQ(data->getPropNum(2), 6);
    EXPECT_EQ(store().getIntegerForKey("propnum2", -99), 6);

    data->saveAppleNum(10);
    data->saveAppleNum(-25);
    EXPECT_EQ(data->getAppleNum(), -15);
    EXPECT_EQ(store().getIntegerForKey("z_applenum", -99), -15);

    data->saveZuanShiNum(-3);
    EXPECT_EQ(store().getIntegerForKey("z_zuanshinum", -99), -3);
    data->saveMaxLife(2);
    EXPECT_EQ(store().getIntegerForKey("z_maxlife", -99), 7);

    data->setLifeNum(9);
    data->setLifeNum(2);
    EXPECT_EQ(data->getLifeNum(), 2);
    EXPECT_EQ(store().getIntegerForKey("z_lifenum", -99), 2);
}

TEST_F(GameDataTest, EveryValueSurvivesARestart) {
    data->saveLevelOpen(0);
    data->saveLevelOpen(74);
    data->saveLevelGetJiangLi(3);
    data->saveLevelMaxScore(3, 1200);
    data->saveLevelRate(3, 2);
    data->saveLevelMaxScore(3, 900);
    data->saveLifeNum(-7);
    data->saveMaxLife(3);
    data->saveLifeTime(1712349999);
    data->savePropNum(0, -2);
    data->savePropNum(4, 11);
    data->saveAppleNum(40);
    data->saveZuanShiNum(-5);
    data->saveLastLev(73);
    data->saveLastLev(12);
    data->saveTeachbool(0);
    data->saveTeachbool(5);

    engine::WallClock::setSource([] { return FIRST_RUN_TIME + 5000; });
    restart();
    EXPECT_TRUE(data->getLevelOpen(0));
    EXPECT_TRUE(data->getLevelOpen(74));
    EXPECT_FALSE(data->getLevelOpen(1));
    EXPECT_TRUE(data->getLevelGetJiangLi(3));
    EXPECT_FALSE(data->getLevelGetJiangLi(0));
    EXPECT_EQ(data->getLevelMaxScore(3), 900);
    EXPECT_EQ(data->getLevelRate(3), 2);
    EXPECT_EQ(data->getLifeNum(), -2);
    EXPECT_EQ(data->getMaxLife(), 8);
    EXPECT_EQ(data->getLifeTime(), 1712349999);
    EXPECT_EQ(data->getPropNum(0), -2);
    EXPECT_EQ(data->getPropNum(4), 11);
    EXPECT_EQ(data->getAppleNum(), 40);
    EXPECT_EQ(data->getZuanShiNum(), -5);
    EXPECT_EQ(data->getLastLev(), 12);
    EXPECT_TRUE(data->getTeachbool(0));
    EXPECT_TRUE(data->getTeachbool(5));
    EXPECT_FALSE(data->getTeachbool(1));
}

// The key names are the saved format: other runs of the game read them back.
TEST_F(GameDataTest, WritesTheKeysOfTheSavedFormat) {
    data->saveLevelOpen(10);
    data->saveLevelGetJiangLi(11);
    data->saveLevelMaxScore(12, 345);
    data->saveLevelRate(13, 3);
    data->savePropNum(1, 4);
    data->saveLastLev(14);
    data->saveTeachbool(2);
    EXPECT_TRUE(store().getBoolForKey("level10", false));
    EXPECT_TRUE(store().getBoolForKey("isgetjl11", false));
    EXPECT_EQ(store().getIntegerForKey("maxScore12", -1), 345);
    EXPECT_EQ(store().getIntegerForKey("rate13", -1), 3);
    EXPECT_EQ(store().getIntegerForKey("propnum1", -1), 4);
    EXPECT_EQ(store().getIntegerForKey("z_lastlev", -1), 14);
    EXPECT_TRUE(store().getBoolForKey("teach2", false));

    // Values written by an earlier run under those keys are what a new run starts from.
    store().setIntegerForKey("maxScore40", 777);
    store().setBoolForKey("level40", true);
    store().setIntegerForKey("z_lifenum", 1);
    restart();
    EXPECT_EQ(data->getLevelMaxScore(40), 777);
    EXPECT_TRUE(data->getLevelOpen(40));
    EXPECT_EQ(data->getLifeNum(), 1);
}

// A float would round today's seconds to a multiple of 128; the clock must come back to the second.
TEST_F(GameDataTest, LifeClockIsStoredAsAFloatingPointNumberOfWholeSeconds) {
    data->saveLifeTime(1712345679);
    EXPECT_EQ(data->getLifeTime(), 1712345679);
    EXPECT_EQ(store().getDoubleForKey("z_lifentime", -1.0), 1712345679.0);
    restart();
    EXPECT_EQ(data->getLifeTime(), 1712345679);

    // A fraction written by anything else is dropped on reading.
    store().setDoubleForKey("z_lifentime", 1712345679.75);
    restart();
    EXPECT_EQ(data->getLifeTime(), 1712345679);
}

TEST_F(GameDataTest, TheUnsavedLifeClockIsTheTimeOfTheFirstRead) {
    EXPECT_EQ(store().getDoubleForKey("z_lifentime", -1.0), -1.0) << "the default is not written";
    engine::WallClock::setSource([] { return FIRST_RUN_TIME + 600; });
    restart();
    EXPECT_EQ(data->getLifeTime(), FIRST_RUN_TIME + 600);
}

// Values out of the game's range, written by anything else, are read into it with a message naming
// the key, and the rest of the progress is kept.
TEST_F(GameDataTest, OutOfRangeStoredValuesAreReadIntoRangeAndTheRestIsKept) {
    std::vector<std::string> messages;
    engine::Log::setSink([&messages](const std::string& text) { messages.push_back(text); });
    data->saveAppleNum(40);
    for (const double clock : {1e300, std::numeric_limits<double>::infinity(), -5.0}) {
        SCOPED_TRACE(clock);
        messages.clear();
        engine::Log::resetOnce();
        store().setDoubleForKey("z_lifentime", clock);
        store().setDoubleForKey("z_lifenum", 3800301568.0);
        restart();
        EXPECT_EQ(data->getLifeTime(), FIRST_RUN_TIME) << "the clock starts again from now";
        EXPECT_EQ(data->getLifeNum(), 2147483647) << "never wrapped round to a negative count";
        EXPECT_EQ(data->getAppleNum(), 40);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_NE(messages[0].find("\"z_lifenum\""), std::string::npos) << messages[0];
        EXPECT_NE(messages[1].find("\"z_lifentime\""), std::string::npos) << messages[1];
    }
    data->saveLifeNum(1);
    EXPECT_EQ(data->getLifeNum(), 2147483647) << "adding to the top of the range stays there";
    engine::Log::setSink({});
}

// Two copies of the game on one file: each adds to its counters, and neither loses the other's amount.
TEST_F(GameDataTest, CountersAddToWhatAnotherCopyOfTheGameStored) {
    data->saveAppleNum(10);
    // Another copy adds 5 apples and 2 lives to the file behind this one's back.
    int stored = 0;
    ASSERT_TRUE(store().addIntegerForKey("z_applenum", 5, 0, stored));
    ASSERT_TRUE(store().addIntegerForKey("z_lifenum", 2, 5, stored));
    data->saveAppleNum(1);
    data->saveLifeNum(-1);
    EXPECT_EQ(data->getAppleNum(), 16);
    EXPECT_EQ(data->getLifeNum(), 6);
    restart();
    EXPECT_EQ(data->getAppleNum(), 16);
    EXPECT_EQ(data->getLifeNum(), 6);
}

// Indices outside the tables are ignored rather than written past them.
TEST_F(GameDataTest, IgnoresIndicesOutsideTheTables) {
    data->saveLevelOpen(75);
    data->saveLevelOpen(-1);
    data->saveLevelGetJiangLi(75);
    data->saveLevelMaxScore(75, 50);
    data->saveLevelRate(-1, 3);
    data->savePropNum(5, 1);
    data->saveTeachbool(6);
    EXPECT_FALSE(data->getLevelOpen(75));
    EXPECT_FALSE(data->getLevelGetJiangLi(-1));
    EXPECT_EQ(data->getLevelMaxScore(75), 0);
    EXPECT_EQ(data->getLevelRate(-1), 0);
    EXPECT_EQ(data->getPropNum(5), 0);
    EXPECT_FALSE(data->getTeachbool(6));
    EXPECT_FALSE(store().getBoolForKey("level75", false));
    EXPECT_EQ(store().getIntegerForKey("maxScore75", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("propnum5", -1), -1);
    // The neighbours in memory are untouched.
    EXPECT_EQ(data->getLifeNum(), 5);
    EXPECT_FALSE(data->getTeachbool(5));
    EXPECT_EQ(data->getPropNum(4), 0);
}

} // namespace

namespace {

// Runs sql on the save file through a connection of its own, as another program (or copy) would.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// A counter holding NULL or text reads as its default, and spending or adding starts from that same
// default: never a NULL that stays (endless lives), never a -1 from text, never lost apples.
TEST_F(GameDataTest, ACounterHoldingNoNumberIsSpentAndAddedFromItsDefault) {
    for (const char* stored : {"NULL", "'abc'"}) {
        SCOPED_TRACE(stored);
        runSql(savePath(), std::string("INSERT OR REPLACE INTO kv VALUES('z_lifenum', 'int', ") + stored +
                               "); INSERT OR REPLACE INTO kv VALUES('z_applenum', 'int', " + stored + ")");
        restart();
        EXPECT_EQ(data->getLifeNum(), 5);
        EXPECT_TRUE(data->spendLifeNum());
        EXPECT_EQ(data->getLifeNum(), 4);
        EXPECT_EQ(data->getAppleNum(), 0);
        data->saveAppleNum(150);
        EXPECT_EQ(data->getAppleNum(), 150);
        restart();
        EXPECT_EQ(data->getLifeNum(), 4);
        EXPECT_EQ(data->getAppleNum(), 150);
    }
}

// Spending is checked against the store: what another copy of the game spent is not there, and a
// first-win reward it gave is not given again.
TEST_F(GameDataTest, WhatAnotherCopySpentOrGaveCannotBeSpentOrGivenAgain) {
    data->setLifeNum(1);
    runSql(savePath(), "UPDATE kv SET value = 0 WHERE key = 'z_lifenum'");
    EXPECT_FALSE(data->spendLifeNum());
    EXPECT_EQ(data->getLifeNum(), 0) << "the stored count, not the stale one";
    restart();
    EXPECT_EQ(data->getLifeNum(), 0);

    // The same for every counter that is spent.
    data->saveAppleNum(100);
    data->saveZuanShiNum(10);
    data->savePropNum(2, 1);
    runSql(savePath(), "UPDATE kv SET value = 40 WHERE key = 'z_applenum';"
                       "UPDATE kv SET value = 3 WHERE key = 'z_zuanshinum';"
                       "UPDATE kv SET value = 0 WHERE key = 'propnum2'");
    EXPECT_FALSE(data->spendAppleNum(50));
    EXPECT_EQ(data->getAppleNum(), 40);
    EXPECT_TRUE(data->spendAppleNum(40));
    EXPECT_FALSE(data->spendZuanShiNum(5));
    EXPECT_EQ(data->getZuanShiNum(), 3);
    EXPECT_FALSE(data->spendPropNum(2, 1));
    EXPECT_EQ(data->getPropNum(2), 0);
    restart();
    EXPECT_EQ(data->getAppleNum(), 0);
    EXPECT_EQ(data->getZuanShiNum(), 3);

    EXPECT_TRUE(data->grantLevelGetJiangLi(4));
    EXPECT_FALSE(data->grantLevelGetJiangLi(4));
    runSql(savePath(), "INSERT OR REPLACE INTO kv VALUES('isgetjl9', 'bool', 1)");
    EXPECT_FALSE(data->grantLevelGetJiangLi(9)) << "the other copy gave it";
    EXPECT_TRUE(data->getLevelGetJiangLi(9));
}
