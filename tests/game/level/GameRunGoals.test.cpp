#include "tests/game/level/LevelEndFixture.h"

class GameRunGoalsTest : public LevelEndFixture {};

TEST_F(GameRunGoalsTest, APieceServingTwoGoalsFliesToEachAndCountsOnArrival) {
    // A COLOR_2 piece on soil serves a goal of its colour (kind 2) and the soil goal (kind 7).
    board({"1"}, {"2"});
    run->board().taskCount = 3;
    run->board().taskList[0][0] = 2;
    run->board().taskList[0][1] = 10;
    run->board().taskList[1][0] = 3; // another colour: not served
    run->board().taskList[1][1] = 10;
    run->board().taskList[2][0] = 7;
    run->board().taskList[2][1] = 10;
    run->judgeInIcon(at(0, 0));
    frames(29);
    EXPECT_EQ(run->board().iconTypeNum[0], 0) << "counted before the flight arrived";
    frames(2);
    EXPECT_EQ(run->board().iconTypeNum[0], 1);
    EXPECT_EQ(run->board().iconTypeNum[1], 0);
    EXPECT_EQ(run->board().iconTypeNum[2], 1);
}

TEST_F(GameRunGoalsTest, FlightsUnderWayNeverTakeAGoalPastItsTarget) {
    board({"111"});
    run->board().taskCount = 1;
    run->board().taskList[0][0] = 2;
    run->board().taskList[0][1] = 2;
    // Three flights start while the goal is still at 0, as in one cascade.
    for (int col = 0; col < 3; ++col) {
        run->judgeInIcon(at(0, col));
    }
    seconds(1.0f);
    EXPECT_EQ(run->board().iconTypeNum[0], 2);
    run->judgeInIcon(at(0, 0)); // met: no further flight
    seconds(1.0f);
    EXPECT_EQ(run->board().iconTypeNum[0], 2);
}

TEST_F(GameRunGoalsTest, GoalsMetWithNoMoveLeftWinTheLevelAndTheGoalSoundPlaysOnce) {
    board({"012", "120"});
    live();
    run->board().stepLeft = 0;
    meetGoals();
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    EXPECT_EQ(endShown(), End::Won);
    EXPECT_EQ(effectCount(17), 1);
    EXPECT_EQ(effectCount(10), 1);
    EXPECT_EQ(effectCount(16), 0) << "the loss test ran as well";
}

TEST_F(GameRunGoalsTest, MovesUsedUpWithGoalsOpenOfferFiveMoreMoves) {
    board({"012", "120"});
    live();
    run->board().stepLeft = 0;
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    EXPECT_EQ(endShown(), End::MoreMoves);
    EXPECT_EQ(effectCount(16), 1);
    frames(120);
    EXPECT_EQ(effectCount(16), 1) << "the level stands still under its offer";
}

TEST_F(GameRunGoalsTest, ALastMoveThatMeetsTheGoalsWinsWhileItsCreditsAreStillFlying) {
    // The last move lines up three COLOR_1 pieces in the top row, which is all the goal still needs.
    // Refilled from just above, the board is idle again before the credits reach their icon.
    board({"0010", "1234", "2341", "3412", "4123", "1234", "2341", "3412", "4123", "1234"});
    run->board().taskList[0][0] = 1;
    run->board().taskList[0][1] = 3;
    run->board().stepLeft = 1;
    live();
    drag(cell(9, 2), cell(9, 3));
    lift(cell(9, 3));
    EXPECT_EQ(run->board().stepLeft, 0);
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 300));
    EXPECT_EQ(endShown(), End::Won);
    EXPECT_EQ(run->board().iconTypeNum[0], 3);
    EXPECT_EQ(effectCount(16), 0) << "the loss test ran before the credits arrived";
}

TEST_F(GameRunGoalsTest, NoPauseMenuOpensOverTheEndOfALevel) {
    board({"012", "120"});
    live();
    run->board().stepLeft = 0;
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    run->stopView(); // the pause button or a back key, tapped as the offer opens
    frames(2);
    EXPECT_EQ(run->pauseScene, nullptr);
    EXPECT_EQ(endShown(), End::MoreMoves);
}
