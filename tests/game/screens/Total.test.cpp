/*
 * Checks that a win is written to the store while the won screen is being created, before the
 * score has counted up. Total takes its input from the static level, score and maximum score of
 * GameRun, so these are set before Total::create. The tests then compare GameData with the labels
 * and stars on the screen, which only catch up as time passes. Other cases leave early, take away
 * the screen's layout or let a second connection write to the same save.
 */
#include "tests/game/screens/ScreensFixture.h"

#include <sqlite3.h>

#include "engine/scene/Sprite.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/Total.h"

class TotalTest : public ScreensFixture {
protected:
    // The won screen of level (0..74) with score, on a screen of its own.
    Total* open(int level, int score) {
        // These must be set before Total::create, which already saves the win. With the maximum at
        // 1000, a score of 650 counts as 65 %.
        GameRun::curlev = level;
        GameRun::score = score;
        GameRun::maxScore = 1000;
        Total* total = Total::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(total);
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        return total;
    }
    int starsShown(Total* total) {
        int n = 0;
        for (engine::Node* child : total->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // A child that is not a sprite makes the cast null and adds 0, so labels and layouts
            // are passed over.
            n += sprite && sprite->getFile() == "effe/fenxing.png" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TotalTest, TheWinIsSavedAsTheScreenOpensAndTheCountStopsOnTheScore) {
    // rateAfter is the rating kept in the store, stars what this one win shows. In the same way
    // applesAdded is what the stock gains, and reward only what the label says.
    struct Case {
        const char* name;
        int level;
        int bestBefore;
        bool rewardedBefore;
        int score;
        int bestAfter;
        int rateAfter;
        int applesAdded;
        int reward; // shown once counted
        int stars;
    };
    // Each row has a level of its own, so no best score or reward carries over. In the last row
    // 450 of 1000 shows 1 star and 50 apples, yet the store keeps best 900 and rating 3 and gains
    // no apples. The row before shows 250 but adds 0, because that level was already rewarded.
    const Case cases[] = {
        {"score 0", 3, 0, false, 0, 0, 0, 0, 0, 0},
        {"a first win below 40 %", 4, 0, false, 300, 300, 0, 0, 0, 0},
        {"a first win of two stars", 5, 0, false, 650, 650, 2, 150, 150, 2},
        {"a better win after a rewarded one", 6, 300, true, 900, 900, 3, 0, 250, 3},
        {"a replay below the best", 7, 900, true, 450, 900, 3, 0, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->saveLevelMaxScore(c.level, c.bestBefore);
        data->saveLevelRate(c.level, c.bestBefore >= 800 ? 3 : 0);
        if (c.rewardedBefore) {
            data->saveLevelGetJiangLi(c.level);
        }
        const int apples = data->getAppleNum();
        Total* total = open(c.level, c.score);
        EXPECT_TRUE(data->getLevelOpen(c.level + 1));
        EXPECT_EQ(data->getLastLev(), c.level);
        EXPECT_EQ(data->getLevelMaxScore(c.level), c.bestAfter);
        EXPECT_EQ(data->getLevelRate(c.level), c.rateAfter);
        // A score above the old best must leave the level marked as rewarded, even the 300 that
        // adds 0 apples. The second half lets through score 0 against best 0.
        EXPECT_TRUE(data->getLevelGetJiangLi(c.level) || c.bestBefore >= c.score);
        EXPECT_EQ(data->getAppleNum() - apples, c.applesAdded);
        EXPECT_EQ(text(total->rootLayout, LayoutTags::Win::SCORE), "0");

        // Allows a second before the count, then 600 points a second and a little slack: 900
        // points wait 1 + 1.5 + 0.2 = 2.7 seconds.
        seconds(1.0f + static_cast<float>(c.score) / 600.0f + 0.2f);
        EXPECT_EQ(text(total->rootLayout, LayoutTags::Win::SCORE), std::to_string(c.score));
        EXPECT_EQ(text(total->rootLayout, LayoutTags::Win::APPLES), std::to_string(c.reward));
        EXPECT_EQ(starsShown(total), c.stars);
    }
}

TEST_F(TotalTest, WinningTheLastLevelOpensNothingFurther) {
    // A value well below 74 shows whether the last level is written: winning 74 must leave the 40
    // in place, though its score is still saved.
    data->saveLastLev(40);
    open(74, 500);
    EXPECT_EQ(data->getLastLev(), 40);
    EXPECT_EQ(data->getLevelMaxScore(74), 500);
}

TEST_F(TotalTest, LeavingDuringTheCountUpKeepsTheCompleteResultAndMovesTheMapOn) {
    launch();
    GameRun::curlev = 6;
    GameRun::score = 900;
    GameRun::maxScore = 1000;
    engine::Scene* overlay = engine::Scene::create();
    Total* total = Total::create();
    overlay->addChild(total);
    engine::Director::getInstance()->pushScene(overlay);
    // At that pace about 0.2 seconds of counting have passed, far short of the 900 points, so the
    // player leaves with the label unfinished.
    seconds(1.2f); // counting
    press(total->rootLayout, LayoutTags::Win::CONTINUE);
    EXPECT_TRUE(GameSelect::isNext);
    EXPECT_EQ(data->getLevelMaxScore(6), 900);
    EXPECT_EQ(data->getLevelRate(6), 3);
    seconds(1.0f);
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
}

// The win is kept before its screen is built: a won screen whose layout is gone loses nothing.
TEST_F(TotalTest, AWonScreenThatCannotBeBuiltStillKeepsTheWin) {
    hideAsset("publish/Page_win.json");
    GameRun::curlev = 8;
    GameRun::score = 700;
    GameRun::maxScore = 1000;
    const int apples = data->getAppleNum();
    // No screen comes back, but 700 of 1000 is still saved with rating 2 and its 150 apples, and
    // the next level is open.
    EXPECT_EQ(Total::create(), nullptr);
    EXPECT_TRUE(data->getLevelOpen(9));
    EXPECT_EQ(data->getLevelMaxScore(8), 700);
    EXPECT_EQ(data->getLevelRate(8), 2);
    EXPECT_EQ(data->getAppleNum() - apples, 150);
    EXPECT_TRUE(data->getLevelGetJiangLi(8));
}

// The first-win apples are given once per level, also when a second copy of the game on the same
// save won the level first: the store, not this copy's memory, says whether they were given.
TEST_F(TotalTest, TheFirstWinApplesAreGivenOnceAcrossTwoCopiesOfTheGame) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath.c_str(), &other), SQLITE_OK);
    // This copy read the progress before the other one won level 5 and took its apples.
    data->getAppleNum();
    // Writes past this copy, straight into the save. The assertion that follows confirms that its
    // memory still says the reward was not given, which is the state the test needs.
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT OR REPLACE INTO kv VALUES('isgetjl5', 'bool', 1);"
                           "INSERT OR REPLACE INTO kv VALUES('z_applenum', 'int', 150)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    ASSERT_FALSE(data->getLevelGetJiangLi(5));
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    open(5, 700);
    EXPECT_EQ(store.getIntegerForKey("z_applenum"), 150) << "no second reward";
    EXPECT_TRUE(data->getLevelGetJiangLi(5));
    open(5, 800); // a better score later: still none
    EXPECT_EQ(store.getIntegerForKey("z_applenum"), 150);
}
