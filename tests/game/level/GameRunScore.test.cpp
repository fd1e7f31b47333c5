/*
 * Checks what the level's panel shows for the score, the stars, the moves left and the prop
 * counts. The tests build a plain level, set the static GameRun::score and GameRun::maxScore where
 * they matter, have refreshAllNumberData draw them into the layout and read the labels and stars
 * back by tag. The last test holds the panel's stars against Total::evaluate around the star marks
 * of the game's own levels.
 */
#include "tests/game/board/BoardFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/screens/Total.h"

class GameRunScoreTest : public BoardFixture {
protected:
    std::string text(GameRun* run, int tag) {
        auto* label = dynamic_cast<engine::Text*>(run->rootLayout->getChildByTag(tag));
        // A missing label gives a text that no expectation matches, so the check fails instead of
        // crashing.
        return label ? label->getString() : "<missing>";
    }
    bool bright(GameRun* run, int tag) {
        auto* star = dynamic_cast<engine::Widget*>(run->rootLayout->getChildByTag(tag));
        return star && star->isBright();
    }
};

TEST_F(GameRunScoreTest, HeadUpDisplayShowsThePercentageItsStarsAndTheMovesLeft) {
    addPlainLevel(5, 5, 4);
    GameRun* run = standaloneLevel();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->rootLayout, nullptr);
    EXPECT_EQ(text(run, 1295), "20");

    struct Case {
        int score;
        const char* shown;
        bool stars[3];
    };
    // With a scale of 1000 the stars light at 400, 600 and 800, each at its mark exactly, and a
    // score past the scale is shown uncut, as 250%.
    GameRun::maxScore = 1000;
    const Case cases[] = {
        {390, "39%", {false, false, false}}, {400, "40%", {true, false, false}},
        {600, "60%", {true, true, false}},   {800, "80%", {true, true, true}},
        {2500, "250%", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GameRun::score = c.score;
        run->refreshAllNumberData(run->rootLayout);
        EXPECT_EQ(text(run, 1294), c.shown);
        EXPECT_EQ(bright(run, 75), c.stars[0]);
        EXPECT_EQ(bright(run, 77), c.stars[1]);
        EXPECT_EQ(bright(run, 79), c.stars[2]);
    }
}

TEST_F(GameRunScoreTest, SpentMovesAndPropCountsAreRedrawn) {
    addPlainLevel(5, 5, 4);
    GameRun* run = standaloneLevel();
    ASSERT_NE(run, nullptr);
    run->subStep(1);
    EXPECT_EQ(text(run, 1295), "19");
    // Fifty moves from the 19 left stop at 0; the count does not go negative.
    run->subStep(50);
    EXPECT_EQ(text(run, 1295), "0");
    GameData::getInstance()->savePropNum(2, 3);
    run->refreshAllNumberData(run->rootLayout);
    // savePropNum adds to what is there, so the expected text is read back and not taken to be 3.
    EXPECT_EQ(text(run, 1018), std::to_string(GameData::getInstance()->getPropNum(2)));
    run->refreshAllNumberData(nullptr); // nothing to draw into: no failure
}

TEST_F(GameRunScoreTest, ALevelWithoutAScoreScaleShowsNoPercentageInsteadOfDividingByZero) {
    addPlainLevel(5, 5, 4);
    GameRun* run = standaloneLevel();
    ASSERT_NE(run, nullptr);
    GameRun::maxScore = 0;
    GameRun::score = 120;
    run->refreshAllNumberData(run->rootLayout);
    EXPECT_EQ(text(run, 1294), "0%");
    EXPECT_FALSE(bright(run, 75));
}

TEST_F(GameRunScoreTest, ThePanelShowsTheStarsTheWonScreenGivesAtTheMarksOfEveryLevel) {
    addPlainLevel(5, 5, 4);
    GameRun* run = standaloneLevel();
    ASSERT_NE(run, nullptr);
    int levels = 0;
    for (Scenes* record : Scenes::scenelist) {
        // Levels added by the tests and records without star marks have nothing to compare.
        if (record->getId() >= FIRST_TEST_LEVEL || !record->getStarNum()) {
            continue;
        }
        ++levels;
        // The third star stands at 80 percent of the scale, so a mark of 4000 gives a scale of
        // 5000.
        GameRun::maxScore = record->getStarNum()[2] * 100 / 80;
        for (int percent : {40, 60, 80}) {
            // The product is formed in 64 bits, as a large scale times 80 could overflow an int.
            const int mark = static_cast<int>(static_cast<long long>(GameRun::maxScore) * percent / 100);
            for (int score : {mark - 1, mark, mark + 1}) {
                SCOPED_TRACE("level " + std::to_string(record->getId() + 1) + ", score " +
                             std::to_string(score));
                GameRun::score = score;
                run->refreshAllNumberData(run->rootLayout);
                const int shown = int(bright(run, 75)) + int(bright(run, 77)) + int(bright(run, 79));
                EXPECT_EQ(shown, Total::evaluate(score));
                // 40, 60 and 80 percent give 1, 2 and 3 stars, and one point below the mark gives
                // one fewer: 59.9 percent still shows 1.
                EXPECT_EQ(shown, percent / 20 - 1 - (score < mark ? 1 : 0));
            }
        }
    }
    // Guards against a loop that skips records and so passes without checking them.
    EXPECT_EQ(levels, 75);
}
