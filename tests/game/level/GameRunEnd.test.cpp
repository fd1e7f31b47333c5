/*
 * Plays levels to their end and checks what follows: moves left after a win go off in bonus waves,
 * and a loss leads to an offer of more moves or to the failed panel. The tests set the moves and
 * goals on a small board, then run frames until an end screen shows. Those about a single wave
 * call the wave's steps themselves, first picking pieces and then setting them off.
 */
#include "tests/game/level/LevelEndFixture.h"

class GameRunEndTest : public LevelEndFixture {};

namespace {
// A board of five colours in a pattern without a line and with plenty of swaps.
const std::vector<std::string> BOARD = {"01234", "12340", "23401", "34012", "40123"};
} // namespace

TEST_F(GameRunEndTest, SevenMovesLeftBecomeAWaveOfFiveThenAWaveOfTwoThenTheWonScreen) {
    board(BOARD);
    live();
    // Seven is a full wave of five and a rest of two, so both sizes of wave are run.
    run->board().stepLeft = 7;
    meetGoals();
    frames(2); // the idle board's win test starts the first wave
    ASSERT_TRUE(run->isJiangLi);
    // The five picks cost a move each, which leaves 7 - 5 = 2. The wave then waits a second more
    // before it goes off, and the wave count rises only at that point.
    seconds(1.0f); // five picks, 0.2 s apart
    EXPECT_EQ(run->board().stepLeft, 2);
    EXPECT_EQ(run->bonusWaves.jiangLiNum, 0);
    EXPECT_TRUE(run->isJiangLi) << "set off before its second of waiting";
    seconds(1.0f);
    EXPECT_FALSE(run->isJiangLi);
    EXPECT_EQ(run->bonusWaves.jiangLiWaves, 1);

    ASSERT_TRUE(until([this] { return endShown() != End::None; }));
    EXPECT_EQ(endShown(), End::Won);
    EXPECT_EQ(run->bonusWaves.jiangLiWaves, 2);
    EXPECT_EQ(run->board().stepLeft, 0);
    EXPECT_EQ(effectCount(17), 1) << "the goals-met sound plays once, not on every idle frame";
    EXPECT_GT(GameRun::score, 0);
}

TEST_F(GameRunEndTest, APickedRowClearerSetsOffTheClearerInItsRow) {
    board(BOARD);
    SushiSprite* picked = at(2, 0);
    SushiSprite* other = at(2, 3);
    picked->setDisplayMode(ROW_CLEAR);
    other->setDisplayMode(COLUMN_CLEAR);
    // Picking and marking are called directly, without the timer, so the board can be checked
    // before anything falls.
    run->bonusWaves.pickForWave(picked);
    run->bonusWaves.markJLRemove();
    // The picked piece's row, and through the other clearer its column; nothing else.
    EXPECT_EQ(picture(true), (std::vector<std::string>{"012x4", "123x0", "xxxxx", "340x2", "401x3"}));
}

TEST_F(GameRunEndTest, APickedPieceThatALineTookBeforeItsWaveIsLeftOutAndNotTakenForTheNextInItsCell) {
    board(BOARD);
    SushiSprite* picked = at(2, 0);
    picked->setDisplayMode(ROW_CLEAR);
    run->bonusWaves.pickForWave(picked);
    // A line takes it before the wave goes off, and a new piece drops into its cell.
    run->board().matrix[2 * run->board().colNum] = nullptr;
    // The cell was emptied first, so the board no longer points at this node when it leaves the
    // scene. The wave still has it among its picks, which is the case under test.
    picked->removeFromParent();
    run->board().createAndDropSushi(2, 0);
    ASSERT_NE(at(2, 0), nullptr);
    run->bonusWaves.markJLRemove();
    EXPECT_FALSE(at(2, 0)->getIsNeedRemove()) << "the new piece in the picked one's cell joined the wave";
    // The first column is cut off because the colour of the new piece there is not fixed; the
    // other four must stand as drawn.
    EXPECT_EQ(picture(true)[2].substr(1), "3401") << "the picked row went off without its piece";
}

TEST_F(GameRunEndTest, AWaveWithNothingToPickStillSpendsItsMovesAndTheLevelEnds) {
    // The dots are cells without a piece, so a wave finds nothing to pick. If moves were spent
    // only on picks, the three would never run out and the level would hang.
    board({".....", "....."});
    live();
    run->board().stepLeft = 3;
    meetGoals();
    // The wait has a limit of ten seconds at 60 frames, so a level that hangs fails the test and
    // does not block the run.
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 10 * 60));
    EXPECT_EQ(endShown(), End::Won);
    EXPECT_EQ(run->board().stepLeft, 0);
}

TEST_F(GameRunEndTest, TakingTheOfferGivesFiveMovesOnTheSameBoardAndRunningOutOffersItAgain) {
    board(BOARD);
    addPanel();
    live();
    run->board().stepLeft = 0;
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    // Taken while the offer is up, to show that buying goes on with the same pieces and does not
    // deal a new board.
    const std::vector<std::string> before = picture();
    seconds(0.5f); // the pop-in
    press(endNode(), LayoutTags::Offer::BUY);
    frames(2);
    EXPECT_EQ(running(), run->getScene());
    EXPECT_EQ(run->board().stepLeft, 5);
    EXPECT_EQ(picture(), before);

    // Spends exactly the five moves bought, so the level is out of moves a second time.
    run->subStep(5);
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    EXPECT_EQ(endShown(), End::MoreMoves);
}

TEST_F(GameRunEndTest, DecliningTheOfferShowsTheFailedPanelWhoseButtonLeadsToTheMap) {
    board(BOARD);
    live();
    run->board().stepLeft = 0;
    ASSERT_TRUE(until([this] { return endShown() != End::None; }, 120));
    seconds(0.5f);
    press(endNode(), LayoutTags::Offer::CLOSE);
    frames(2);
    EXPECT_EQ(endShown(), End::Failed);
    EXPECT_EQ(run->board().stepLeft, 0);

    seconds(0.5f);
    press(endNode(), LayoutTags::Lose::MAP);
    seconds(1.0f); // the fade to the map
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
    // One scene means the map took the level's place and was not pushed on top of it.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u) << "the level stayed in the stack";
    EXPECT_EQ(GameRun::gameRun, nullptr);
}

TEST_F(GameRunEndTest, IceBrokenByAWaveIsFilledByTheRefillThatFollows) {
    // The first strings are the pieces, the second the cell codes, top row first. The ice is the 4
    // in the middle of the bottom row, a cell that starts without a piece.
    board({"012", "120", "2.1"}, {"111", "111", "141"});
    live();
    run->board().stepLeft = 0;
    SushiSprite* picked = at(1, 1);
    // The clearer stands right above the ice, so clearing its row breaks the ice next to it.
    picked->setDisplayMode(ROW_CLEAR);
    run->bonusWaves.pickForWave(picked);
    run->bonusWaves.sendEffe(0);
    // Waits for both: pieces can be at rest for a moment while a refill is still due, and the cell
    // would be checked too early.
    ASSERT_TRUE(until([this] { return !anyPieceMoving() && !run->board().needRefill; }, 600));
    EXPECT_EQ(blockOf(0, 1)->getBlockTypeId(), PLAIN);
    EXPECT_NE(at(0, 1), nullptr) << "the cell the ice freed stayed empty";
}
