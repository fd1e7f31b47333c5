/*
 * Checks the map of levels: which buttons are open, how the map scrolls, the dialog a level opens,
 * and what Play costs. openMap launches the game and shows the map; the tests then press and swipe
 * at places on screen, or call initTwoView to open a dialog directly. Results are read from the
 * widgets, the saved data and the running scene. The current level and the flag for moving on
 * after a win are static, so they are set before openMap, as are the open levels the map is to be
 * built with.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "game/app/SaveNotice.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"

#include <sqlite3.h>
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/GoalRow.h"

class GameSelectTest : public ScreensFixture {
protected:
    GameSelect* openMap() {
        launch();
        engine::Director::getInstance()->replaceScene(GameSelect::createScene());
        frames(2);
        return runningLayer<GameSelect>();
    }
    engine::Widget* levelButton(GameSelect* map, int level) {
        return dynamic_cast<engine::Widget*>(
            map->rootLayout->getChildByTag(LayoutTags::Map::levelButton(level)));
    }
    // Tells whether a number is drawn on the button at all, which open levels have and locked ones
    // lack; it does not read the number.
    static bool hasNumber(engine::Node* button) {
        for (engine::Node* child : button->getChildren()) {
            if (dynamic_cast<engine::LabelAtlas*>(child)) {
                return true;
            }
        }
        return false;
    }
    // A swipe over the map: down, moved and lifted, a frame each.
    void swipe(const engine::Vec2& from, const engine::Vec2& to) {
        drag(from, to);
        lift(to);
    }
    engine::Node* dialog(GameSelect* map) { return map->getChildByTag(GameSelect::DIALOG_TAG); }
};

TEST_F(GameSelectTest, AFreshMapOpensTheFirstLevelOnlyAndShowsTheTopBar) {
    GameSelect* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(data->getLevelOpen(0));
    EXPECT_TRUE(levelButton(map, 0)->isBright());
    EXPECT_TRUE(hasNumber(levelButton(map, 0)));
    // Level indices run from 0 to 74, and on a fresh save only index 0 is open.
    for (int level = 1; level < 75; ++level) {
        EXPECT_FALSE(levelButton(map, level)->isBright()) << level;
        EXPECT_FALSE(hasNumber(levelButton(map, level))) << level;
    }
    EXPECT_EQ(text(map->topBar, LayoutTags::MapBar::LIVES), "5");
    EXPECT_EQ(text(map->topBar, LayoutTags::MapBar::COUNTDOWN), LifeClock::FULL);
    seconds(2.0f);
    EXPECT_EQ(map->rootLayout->getPositionY(), 0) << "level 1 sits on the first screen";

    // A locked level takes no tap; the open one opens its dialog with its number.
    press(map->rootLayout, LayoutTags::Map::levelButton(3));
    frames(2);
    EXPECT_EQ(dialog(map), nullptr);
    press(map->rootLayout, LayoutTags::Map::levelButton(0));
    frames(2);
    ASSERT_NE(dialog(map), nullptr);
    EXPECT_EQ(text(map->twoView, LayoutTags::PreLevel::LEVEL), "1");
}

// The dialog is built while the map rests, before a level is tapped: opened, closed and opened
// again for another level, it shows each level's number and goals, and its Play starts the level
// for one life, as a dialog built on the tap does.
TEST_F(GameSelectTest, TheDialogBuiltWhileTheMapRestsOpensClosesAndPlaysAsOneBuiltOnTheTap) {
    data->saveLevelOpen(1);
    data->setLifeNum(5);
    GameSelect* map = openMap();
    seconds(1.0f);
    // Index 1 is opened and closed first, then index 0, so the second pass shows whether anything
    // of the earlier level is left: the number must go from 2 to 1. Only the first dialog is
    // closed, as Play needs the second one open.
    for (int level : {1, 0}) {
        SCOPED_TRACE(level + 1);
        press(map->rootLayout, LayoutTags::Map::levelButton(level));
        frames(2);
        ASSERT_NE(dialog(map), nullptr);
        EXPECT_EQ(text(map->twoView, LayoutTags::PreLevel::LEVEL), std::to_string(level + 1));
        EXPECT_NE(map->twoView->getChildByTag(GoalRow::TAG), nullptr);
        seconds(0.5f);
        if (level == 1) {
            press(map->twoView, LayoutTags::PreLevel::CLOSE);
            seconds(1.0f);
            EXPECT_EQ(dialog(map), nullptr);
        }
    }
    press(map->twoView, LayoutTags::PreLevel::PLAY);
    seconds(1.0f);
    // Play takes one of the five lives, and neither opening nor closing the dialog takes any.
    EXPECT_EQ(data->getLifeNum(), 4);
    ASSERT_NE(runningLayer<GameRun>(), nullptr);
    EXPECT_EQ(GameRun::curlev, 0);
}

TEST_F(GameSelectTest, ADragMovesTheMapByAboutNineTenthsAndNeverPastItsEnds) {
    GameRun::curlev = 40;
    for (int level = 0; level <= 40; ++level) {
        data->saveLevelOpen(level);
    }
    GameSelect* map = openMap();
    seconds(4.0f); // the glide to level 41
    const float start = map->rootLayout->getPositionY();
    // The next drag raises the map by about 90, so it must start below -100 or the end at 0 would
    // cut the movement short.
    ASSERT_LT(start, -100);
    swipe(engine::Vec2(270, 400), engine::Vec2(270, 500));
    seconds(2.0f);
    // The finger moves 500 - 400 = 100 units, and nine tenths of that is 90, with 6 units of
    // tolerance for the easing.
    EXPECT_NEAR(map->rootLayout->getPositionY() - start, 90, 6);
    EXPECT_EQ(dialog(map), nullptr) << "a drag opened a level";

    // A new touch stops the easing of the last drag: each drag is let run out.
    for (int i = 0; i < 4; ++i) {
        swipe(engine::Vec2(270, 100), engine::Vec2(270, 800));
        seconds(1.5f);
    }
    EXPECT_EQ(map->rootLayout->getPositionY(), 0);
    // Six drags of 800 units at about nine tenths ask for some 4320, more than the map can scroll,
    // so it has to stop at its lowest position.
    for (int i = 0; i < 6; ++i) {
        swipe(engine::Vec2(270, 900), engine::Vec2(270, 100));
        seconds(1.5f);
    }
    EXPECT_EQ(map->rootLayout->getPositionY(), GameSelect::LOWEST);
}

TEST_F(GameSelectTest, AfterAWinTheMapGlidesOnToTheNextLevelAndOpensItsDialog) {
    struct Case {
        int won;
        int opens;
    };
    // Winning an index opens the next one, so 9 leads to 10. Index 74 is the last level and has no
    // next, so its own dialog opens again.
    const Case cases[] = {{9, 10}, {73, 74}, {74, 74}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won + 1);
        engine::Director::getInstance()->reset();
        data->saveLevelOpen(c.opens);
        GameRun::curlev = c.won;
        GameSelect::isNext = true;
        GameSelect* map = openMap();
        frames(30);
        // Drags are not taken during the glide.
        swipe(engine::Vec2(270, 100), engine::Vec2(270, 800));
        ASSERT_TRUE([&] {
            // The glide's length depends on the level, so the dialog is awaited frame by frame,
            // for at most 1200 frames.
            for (int i = 0; i < 20 * 60 && !dialog(map); ++i) {
                frames(1);
            }
            return dialog(map) != nullptr;
        }());
        // The flag must be used up by the glide, or the next visit to the map would move on once
        // more.
        EXPECT_FALSE(GameSelect::isNext);
        EXPECT_EQ(GameRun::curlev, c.opens);
        EXPECT_EQ(text(map->twoView, LayoutTags::PreLevel::LEVEL), std::to_string(c.opens + 1));
        // The map moves down by as much as the level needs to be centred, held between 0 and 2880.
        // Near either end a level cannot be centred: a wanted 3000 would give a position of -2880.
        const float centred = std::clamp(map->getToPos(c.opens), 0.0f, 2880.0f);
        EXPECT_NEAR(map->rootLayout->getPositionY(), -centred, 1.0f);
    }
}

TEST_F(GameSelectTest, PlayCostsOneLifeAndWithoutOneTakesNothing) {
    GameSelect* map = openMap();
    for (int lives : {1, 0}) {
        SCOPED_TRACE(lives);
        data->setLifeNum(lives);
        map->initTwoView(0);
        seconds(0.5f);
        press(map->twoView, LayoutTags::PreLevel::PLAY);
        seconds(1.0f);
        EXPECT_EQ(data->getLifeNum(), 0);
        if (lives == 1) {
            EXPECT_NE(runningLayer<GameRun>(), nullptr);
            // The first pass has left for the level, so a new map is shown and fetched again; the
            // old pointer belongs to a scene that was replaced.
            engine::Director::getInstance()->replaceScene(GameSelect::createScene());
            frames(2);
            map = runningLayer<GameSelect>();
        } else {
            EXPECT_EQ(runningLayer<GameSelect>(), map);
        }
    }
}

TEST_F(GameSelectTest, TheDialogShowsTheBoostersBoughtAndCloses) {
    GameSelect* map = openMap();
    map->initTwoView(0);
    frames(1);
    // The flag is set by hand in place of a purchase, and RefreshData then carries it to the open
    // dialog: image 2 lights up while image 0 stays dim.
    GameSelect::isBuyReady[2] = true;
    GameSelect::RefreshData();
    auto shown = [map](int k) {
        return dynamic_cast<engine::Widget*>(
            map->twoView->getChildByTag(LayoutTags::PreLevel::shownImage(k)));
    };
    EXPECT_FALSE(shown(0)->isBright());
    EXPECT_TRUE(shown(2)->isBright());
    seconds(0.5f);
    press(map->twoView, LayoutTags::PreLevel::CLOSE);
    seconds(0.5f);
    EXPECT_EQ(dialog(map), nullptr);
    // The pointer must be cleared along with the dialog, since it is static-like shared state of
    // the map that later code tests for null.
    EXPECT_EQ(map->twoView, nullptr);
}

// A level the level file lacks is never paid for: each press of Play leaves the lives as they are,
// and the map says on screen that the level is missing.
TEST_F(GameSelectTest, PlayOnAMissingLevelCostsNoLifeAndTheMapSaysWhy) {
    GameSelect* map = openMap();
    readJson::readandCreat("data.json");
    Scenes* record = readJson::getScenes(0);
    ASSERT_NE(record, nullptr);
    // The record stays in memory, but under an id that no level has, so a search for level 0
    // fails.
    record->setId(-1); // level 1 gone from the file
    data->setLifeNum(5);
    map->initTwoView(0);
    seconds(0.5f);
    for (int press_ = 0; press_ < 3; ++press_) {
        press(map->twoView, LayoutTags::PreLevel::PLAY);
        seconds(0.5f);
    }
    // The record is restored before the checks, because a failing ASSERT leaves the test at once
    // and would pass the changed record on to later tests.
    record->setId(0);
    EXPECT_EQ(data->getLifeNum(), 5);
    EXPECT_EQ(runningLayer<GameSelect>(), map);
    engine::Node* banner = running()->getChildByTag(SaveNotice::TAG);
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(banner->getChildren().empty());
    auto* label = dynamic_cast<engine::Label*>(banner->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Level 1 is missing from the level file.");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "level 1 is missing from data.json; staying on the map");
}

// A second copy of the game on the same save spent the last life: this copy's Play opens the lives
// shop and never spends the life that is gone.
TEST_F(GameSelectTest, PlayNeverSpendsALifeAnotherCopyOfTheGameSpent) {
    GameSelect* map = openMap();
    data->setLifeNum(1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath.c_str(), &other), SQLITE_OK);
    // The row is changed through a separate connection, past the running game, so a count the game
    // kept in memory would still say 1. An UPDATE that matches no row also returns SQLITE_OK, so
    // the life has to be saved first.
    ASSERT_EQ(
        sqlite3_exec(other, "UPDATE kv SET value = 0 WHERE key = 'z_lifenum'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    map->initTwoView(0);
    seconds(0.5f);
    press(map->twoView, LayoutTags::PreLevel::PLAY);
    seconds(1.0f);
    EXPECT_EQ(runningLayer<GameSelect>(), map);
    EXPECT_EQ(data->getLifeNum(), 0);
    // The value is read back from the file as well, since getLifeNum alone would not show what the
    // save itself holds.
    sqlite3_stmt* lives = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'z_lifenum'", -1, &lives, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(lives), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(lives, 0), 0);
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(lives);
    sqlite3_close(other);
    EXPECT_EQ(GameRun::gameRun, nullptr) << "the level scene built for nothing is gone";
}

TEST_F(GameSelectTest, OpenLevelsShowThreeStarPlacesAndTheFurthestOpenLevelIsRinged) {
    const int rates[] = {2, 3, 0, 1};
    for (int level = 0; level < 4; ++level) {
        data->saveLevelOpen(level);
        data->saveLevelRate(level, rates[level]);
    }
    GameSelect* map = openMap();
    ASSERT_NE(map, nullptr);
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level + 1);
        int earned = 0;
        int empty = 0;
        int rings = 0;
        for (engine::Node* child : levelButton(map, level)->getChildren()) {
            // Earned stars, empty places and the ring are all children of the button, so they are
            // told apart by tag.
            earned += child->getTag() == GameSelect::STAR_TAG ? 1 : 0;
            empty += child->getTag() == GameSelect::EMPTY_STAR_TAG ? 1 : 0;
            rings += child->getTag() == GameSelect::CURRENT_TAG ? 1 : 0;
        }
        const bool open = level < 4;
        EXPECT_EQ(earned, open ? rates[level] : 0);
        // The places add up to three on an open level: a rate of 2 gives two earned and one empty,
        // a rate of 0 gives three empty. Locked levels show none.
        EXPECT_EQ(earned + empty, open ? 3 : 0);
        // The ring goes to index 3 as the furthest open level, although its rate of 1 is not the
        // best.
        EXPECT_EQ(rings, level == 3 ? 1 : 0);
    }
}
