/*
 * Checks the arithmetic behind a cleared line by calling the level's scoring methods directly.
 * addScore turns the length and the multipliers of a line into a bonus, clearMultiple sets the
 * multipliers of the line's pieces back, and addMultiple raises the pieces beside them. The
 * multipliers stay on the pieces between calls, so the order of the calls decides the result.
 */
#include "tests/game/board/BoardPictureFixture.h"

#include <list>

// The line bonus and the multipliers, on hand-drawn boards.
class GameRunScoreRulesTest : public BoardPictureFixture {
protected:
    std::list<SushiSprite*> row0(int n) {
        std::list<SushiSprite*> line;
        for (int c = 0; c < n; ++c) {
            line.push_back(at(0, c));
        }
        return line;
    }
};

TEST_F(GameRunScoreRulesTest, TheLineBonusDependsOnTheLengthAndTheMultipliers) {
    board({"000000000"});
    struct Case {
        int length;
        int multipliers[9];
        int bonus;
    };
    const Case cases[] = {
        {2, {1, 1}, 0},
        {3, {1, 1, 1}, 0},
        {4, {1, 1, 1, 1}, 5},
        {4, {1, 1, 2, 1}, 6}, // 6.25, cut to 6
        {5, {1, 1, 1, 1, 1}, 25},
        {6, {1, 1, 1, 1, 1, 1}, 90},
        {7, {1, 1, 1, 1, 1, 1, 1}, 175},
        {8, {1, 1, 1, 1, 1, 1, 1, 1}, 400},
        {9, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        for (int col = 0; col < 9; ++col) {
            // All nine pieces are set, so a multiplier from the case before cannot leak into this
            // one.
            at(0, col)->setMultiple(col < c.length ? c.multipliers[col] : 1);
        }
        GameRun::score = 100;
        // Lines of four to eight pieces earn a bonus; two, three and nine add nothing.
        run->addScore(row0(c.length));
        EXPECT_EQ(GameRun::score, 100 + c.bonus);
    }
}

TEST_F(GameRunScoreRulesTest, ALinesPiecesStartAgainAtOneExceptOnPermanentFloorsWhichLowerThem) {
    // Columns: plain, double floor, framed double floor.
    board({"000", "111"}, {"111", "138"});
    for (int col = 0; col < 3; ++col) {
        at(0, col)->setMultiple(col == 0 ? 4 : 1);
    }
    run->clearMultiple(row0(3));
    // The plain piece drops from 4 to 1, while the two on permanent floors go from 1 to 0.
    EXPECT_EQ(at(0, 0)->getMultiple(), 1);
    EXPECT_EQ(at(0, 1)->getMultiple(), 0);
    EXPECT_EQ(at(0, 2)->getMultiple(), 0);
    // A multiplier of 0 adds nothing to a later line.
    GameRun::score = 0;
    run->addScore(row0(3)); // three pieces: no bonus
    run->addScore({at(0, 0), at(0, 1), at(0, 2), at(1, 0)});
    EXPECT_EQ(GameRun::score, 2); // 5 * (1 + 0 + 0 + 1) * 0.25 = 2.5, cut to 2
}

TEST_F(GameRunScoreRulesTest, APieceBesideTwoPiecesOfTheChainIsRaisedTwice) {
    board({"000", "000", "000"});
    // The blast list of a corner: (0,0) and (1,1); (0,1) and (1,0) touch both.
    const std::list<SushiSprite*> chain = {at(0, 0), at(1, 1)};
    // Clearing comes first, so the raises start from 1: (0, 1) gets one from each chain piece and
    // ends at 3, (2, 1) touches only (1, 1) and ends at 2, and (2, 2) touches neither side of the
    // chain.
    run->clearMultiple(chain);
    run->addMultiple(chain);
    EXPECT_EQ(at(0, 1)->getMultiple(), 3);
    EXPECT_EQ(at(1, 0)->getMultiple(), 3);
    EXPECT_EQ(at(2, 1)->getMultiple(), 2);
    EXPECT_EQ(at(2, 2)->getMultiple(), 1);
    EXPECT_EQ(at(0, 0)->getMultiple(), 1);
}
