#include "tests/game/board/BoardFixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/ui/LayoutTags.h"

namespace {

std::vector<int> drawnColours() {
    return std::vector<int>(Board::colorTypeArray, Board::colorTypeArray + Board::m_colorType);
}

bool allDistinct(const std::vector<int>& types) {
    return std::set<int>(types.begin(), types.end()).size() == types.size();
}

} // namespace

class BoardSetupTest : public BoardFixture {
protected:
    // Every piece of the board with its cell, checking that matrix and the pieces agree.
    std::vector<SushiSprite*> pieces(GameRun* run) {
        std::vector<SushiSprite*> all;
        for (int row = 0; row < run->board().rowNum; ++row) {
            for (int col = 0; col < run->board().colNum; ++col) {
                if (SushiSprite* piece = run->board().sushiAt(row, col)) {
                    EXPECT_EQ(piece->getRow(), row);
                    EXPECT_EQ(piece->getCol(), col);
                    all.push_back(piece);
                }
            }
        }
        return all;
    }
    // Runs frames until the pieces have been placed (the 2.5 s timer) and returns how many it took.
    int framesUntilPieces(GameRun* run) {
        for (int n = 1; n <= 600; ++n) {
            frames(1);
            if (!pieces(run).empty()) {
                return n;
            }
        }
        ADD_FAILURE() << "no pieces after 10 s";
        return -1;
    }
};

TEST_F(BoardSetupTest, TheGoalsColoursAreAlwaysDrawnAndTheRestComesFromThePool) {
    const struct {
        const char* name;
        int colours;
        std::vector<std::pair<int, int>> goals;
        std::vector<int> fixed; // the first entries, in goal order
    } cases[] = {
        {"a goal of kind 3", 3, {{3, 10}}, {2}},
        {"goals of kinds 1 and 4", 4, {{1, 10}, {4, 10}}, {0, 3}},
        {"a three-hit goal", 3, {{6, 5}}, {THREE_HIT}},
        {"block goals choose no colour", 3, {{7, 9}, {8, 3}}, {}},
        {"a three-hit goal and a colour goal", 4, {{6, 5}, {5, 10}}, {THREE_HIT, 4}},
    };
    for (const auto& c : cases) {
        for (std::int64_t clock = 1'800'000'000; clock < 1'800'000'040; clock += 7) {
            SCOPED_TRACE(std::string(c.name) + ", clock " + std::to_string(clock));
            now = clock;
            addPlainLevel(5, 5, c.colours, {});
            Scenes* record = records.back();
            for (std::size_t i = 0; i < c.goals.size(); ++i) {
                record->getTaskData()[i][0] = c.goals[i].first;
                record->getTaskData()[i][1] = c.goals[i].second;
            }
            GameRun* run = standaloneLevel();
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->board().taskCount, static_cast<int>(c.goals.size()));
            const std::vector<int> types = drawnColours();
            ASSERT_EQ(static_cast<int>(types.size()), c.colours);
            EXPECT_TRUE(std::equal(c.fixed.begin(), c.fixed.end(), types.begin()));
            EXPECT_TRUE(allDistinct(types));
            for (std::size_t i = c.fixed.size(); i < types.size(); ++i) {
                EXPECT_GE(types[i], COLOR_1);
                EXPECT_LE(types[i], COLOR_5);
            }
        }
    }
}

TEST_F(BoardSetupTest, TheGeneratorIsReseededWithTheClockBeforeEveryDraw) {
    now = 1'800'000'123;
    addPlainLevel(5, 5, 3);
    standaloneLevel();
    // Each draw takes the first number after seeding, from a pool one colour smaller each time.
    srand48(static_cast<long>(now));
    const long first = lrand48();
    std::vector<int> pool = {0, 1, 2, 3, 4};
    std::vector<int> expected;
    for (int k = 0; k < 3; ++k) {
        const auto at = pool.begin() + first % static_cast<long>(pool.size());
        expected.push_back(*at);
        pool.erase(at);
    }
    EXPECT_EQ(drawnColours(), expected);
}

TEST_F(BoardSetupTest, TheFirstLevelWithItsLessonPendingDrawsTheFirstFourColours) {
    GameRun::curlev = 0;
    ASSERT_FALSE(GameData::getInstance()->getTeachbool(0));
    GameRun* run = standaloneLevel();
    ASSERT_NE(run, nullptr);
    const std::vector<int> types = drawnColours();
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(BoardSetupTest, ARecordAskingForMoreColoursThanThereAreDrawsAllThereAre) {
    addPlainLevel(5, 5, 8);
    standaloneLevel();
    std::vector<int> types = drawnColours();
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(BoardSetupTest, ANineByNineBoardIsCentredInTheWindow) {
    addPlainLevel(9, 9, 3);
    GameRun* run = standaloneLevel();
    EXPECT_FLOAT_EQ(run->board().originX, 9);
    EXPECT_FLOAT_EQ(run->board().originY, 219);
    EXPECT_EQ(run->board().positionOfItem(0, 0), engine::Vec2(38, 248));
    EXPECT_EQ(run->board().positionOfItem(8, 8), engine::Vec2(502, 712));
    // Far cells start five times as far out as they lie from the centre; the centre cell stays put.
    EXPECT_EQ(run->board().posBlockStart(4, 4), engine::Vec2(270, 480));
    EXPECT_EQ(run->board().posBlockStart(0, 0), engine::Vec2(270 - 5 * 232, 480 - 5 * 232));
}

TEST_F(BoardSetupTest, OnAnEvenBoardTheBlocksFlyOutFromTheCommonCornerOfTheMiddleCells) {
    addPlainLevel(8, 8, 3);
    GameRun* run = standaloneLevel();
    // The centre is (270, 480); cell (4, 4) has its centre at (299, 509).
    EXPECT_EQ(run->board().posBlockStart(4, 4), engine::Vec2(270 + 5 * 29, 480 + 5 * 29));
    EXPECT_EQ(run->board().posBlockStart(3, 3), engine::Vec2(270 - 5 * 29, 480 - 5 * 29));
}

TEST_F(BoardSetupTest,
       EveryBlockFliesInFromFiveTimesItsDistanceAndSettlesOnItsCellAfterTwoPointThreeSeconds) {
    addPlainLevel(9, 9, 3);
    GameRun* run = runLevel();
    ASSERT_NE(run, nullptr);
    frames(1);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            GridSprite* block = run->board().blockAt(row, col);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->getPosition(), run->board().posBlockStart(row, col));
            EXPECT_FLOAT_EQ(block->getScale(), 0.2f);
            EXPECT_EQ(block->getParent(), run);
            EXPECT_EQ(block->getLocalZOrder(), 0);
        }
    }
    frames(136); // 2.28 s
    EXPECT_NE(run->board().blockAt(0, 0)->getPosition(), run->board().positionOfItem(0, 0));
    frames(1); // 2.3 s
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            GridSprite* block = run->board().blockAt(row, col);
            EXPECT_EQ(block->getPosition(), run->board().positionOfItem(row, col));
            EXPECT_FLOAT_EQ(block->getScale(), 1.0f);
            EXPECT_EQ(block->getNumberOfRunningActions(), 0u);
        }
    }
}

TEST_F(BoardSetupTest, CellsOfHolesIceAndStarsGetNoPieceAndEveryOtherCellGetsOne) {
    addLevel({"0123456789abc"}, 3);
    GameRun* run = standaloneLevel();
    run->board().startGameMatrix(0);
    const bool getsPiece[13] = {false, true, true,  true,  false, true, false,
                                true,  true, false, false, true,  true};
    for (int col = 0; col < 13; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(run->board().sushiAt(0, col) != nullptr, getsPiece[col]);
        ASSERT_NE(run->board().blockAt(0, col), nullptr);
        EXPECT_EQ(run->board().blockAt(0, col)->getBlockTypeId(), col);
    }
    pieces(run);
}

TEST_F(BoardSetupTest, PiecesDropHalfAWindowInHalfASecondAndTheGoalsArePresentedOneSecondLater) {
    // Column 0 has ice at the bottom: its pieces fall one cell less. One colour: no exchange can
    // break a line, so no piece is dropped again.
    addLevel({"11111", "11111", "41111"}, 1);
    GameRun* run = runLevel();
    ASSERT_NE(run, nullptr);
    const int placedAt = framesUntilPieces(run);
    EXPECT_EQ(placedAt, 150);
    EXPECT_FALSE(run->board().isReady);
    SushiSprite* onIce = run->board().sushiAt(1, 0);
    SushiSprite* plain = run->board().sushiAt(0, 1);
    ASSERT_NE(onIce, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(run->board().sushiAt(0, 0), nullptr);

    // The fall is stepped from the frame that places the pieces.
    frames(26); // 27 steps, 0.45 s
    EXPECT_EQ(onIce->getPosition(), run->board().positionOfItem(1, 0));
    EXPECT_NE(plain->getPosition(), run->board().positionOfItem(0, 1));
    frames(2); // 0.483 s
    EXPECT_NE(plain->getPosition(), run->board().positionOfItem(0, 1));
    frames(1); // 0.5 s
    for (SushiSprite* piece : pieces(run)) {
        EXPECT_EQ(piece->getPosition(), run->board().positionOfItem(piece->getRow(), piece->getCol()));
        EXPECT_EQ(piece->getState(), 1);
        EXPECT_EQ(piece->getParent(), run);
        EXPECT_EQ(piece->getLocalZOrder(), 2);
    }
    // The opening sequence's timer counts from the frame after the one that placed the pieces.
    frames(30); // 59 frames after placing
    EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::GOAL_PANEL), nullptr);
    frames(1); // 60 frames, 1.0 s
    EXPECT_NE(run->getChildByTag(LayoutTags::LevelScene::GOAL_PANEL), nullptr);
    EXPECT_FALSE(run->board().isReady);
}

TEST_F(BoardSetupTest, NewPiecesOfAColumnQueueUpOneCellApartHalfAWindowAboveTheBottomRow) {
    addPlainLevel(9, 9, 3);
    GameRun* run = standaloneLevel();
    run->board().initSushiSeq();
    run->board().createAndDropSushi(8, 4);
    run->board().createAndDropSushi(7, 4);
    EXPECT_EQ(run->board().sushiAt(8, 4)->getPosition(), engine::Vec2(270, 248 + 480));
    EXPECT_EQ(run->board().sushiAt(7, 4)->getPosition(), engine::Vec2(270, 248 + 480 + 58));
    EXPECT_EQ(run->board().sushiSeq[4], 2);
    EXPECT_EQ(run->board().sushiSeq[3], 0);
}

TEST_F(BoardSetupTest, OnABoardOfTenRowsOrMoreNewPiecesStartAboveTheTopRow) {
    // One colour: every exchange keeps a line, so no piece is dropped again and the starts show.
    addPlainLevel(11, 9, 1);
    GameRun* run = standaloneLevel();
    run->board().startGameMatrix(0);
    const float topCentre = run->board().positionOfItem(10, 0).y;
    EXPECT_FLOAT_EQ(topCentre, 770);
    for (SushiSprite* piece : pieces(run)) {
        SCOPED_TRACE(std::to_string(piece->getRow()) + "," + std::to_string(piece->getCol()));
        const engine::Vec2 cell = run->board().positionOfItem(piece->getRow(), piece->getCol());
        // The column's queue starts one cell above the top row, not inside the board.
        EXPECT_FLOAT_EQ(piece->getPositionY(), topCentre + 58.0f * static_cast<float>(1 + piece->getRow()));
        EXPECT_FLOAT_EQ(piece->getPositionX(), cell.x);
    }

    // Played, every piece comes down onto its cell.
    addPlainLevel(12, 9, 3);
    GameRun* played = runLevel();
    ASSERT_NE(played, nullptr);
    const int placedAt = framesUntilPieces(played);
    ASSERT_GT(placedAt, 0);
    seconds(1.0f);
    for (SushiSprite* piece : pieces(played)) {
        EXPECT_EQ(piece->getPosition(), played->board().positionOfItem(piece->getRow(), piece->getCol()));
        EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(BoardSetupTest, ARandomLineOnTheNewBoardIsBrokenUpByExchangesThatFallAgain) {
    // Three colour goals fix the colours to 0, 1 and 2, so the clock alone decides the board: choose
    // one whose random fill holds a line.
    const auto fillHasLine = [](std::int64_t clock) {
        srand48(static_cast<long>(clock));
        int type[9][9];
        for (auto& row : type) {
            for (int& t : row) {
                t = static_cast<int>(lrand48() % 3);
            }
        }
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c + 2 < 9; ++c) {
                if ((type[r][c] == type[r][c + 1] && type[r][c] == type[r][c + 2]) ||
                    (type[c][r] == type[c + 1][r] && type[c][r] == type[c + 2][r])) {
                    return true;
                }
            }
        }
        return false;
    };
    now = 1'800'000'000;
    while (!fillHasLine(now)) {
        ++now;
    }

    addPlainLevel(9, 9, 3, {{1, 10}, {2, 10}, {3, 10}});
    GameRun* run = standaloneLevel();
    ASSERT_EQ(drawnColours(), (std::vector<int>{0, 1, 2}));
    run->board().startGameMatrix(0);
    int counted[3] = {};
    for (SushiSprite* piece : pieces(run)) {
        EXPECT_FALSE(hasLine(run, piece)) << piece->getRow() << "," << piece->getCol();
        ++counted[piece->getSuShiIconTypeId()];
        // Exchanged or not, each piece falls half a window onto the cell it now holds.
        const engine::Vec2 cell = run->board().positionOfItem(piece->getRow(), piece->getCol());
        EXPECT_EQ(piece->getPosition(), engine::Vec2(cell.x, cell.y + 480));
    }
    // The exchanges moved pieces, they made none.
    srand48(static_cast<long>(now));
    int drawn[3] = {};
    for (int i = 0; i < 81; ++i) {
        ++drawn[lrand48() % 3];
    }
    EXPECT_EQ(std::vector<int>(counted, counted + 3), std::vector<int>(drawn, drawn + 3));
}

TEST_F(BoardSetupTest, ALineNoExchangeCanBreakIsLeftForTheFirstMatchPass) {
    addLevel({"111"}, 1);
    GameRun* run = standaloneLevel();
    run->board().startGameMatrix(0);
    const std::vector<SushiSprite*> all = pieces(run);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(hasLine(run, all[0]));
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(all[static_cast<std::size_t>(col)]->getCol(), col);
    }
}

// A level's worn three-hit pieces stand on their own cells with the hits they have left, wherever the
// breaking up of lines moved the pieces first dealt there.
TEST_F(BoardSetupTest, WornThreeHitPiecesStartOnTheirCellsWithTheirHitsLeft) {
    addPlainLevel(6, 6, 3, {{6, 2}, {1, 10}});
    records.back()->setWorn({WornPiece{0, 0, 0}, WornPiece{3, 4, 2}, WornPiece{5, 5, 1}});
    for (std::int64_t clock : {1'800'000'000LL, 1'800'000'001LL, 1'800'000'002LL}) {
        SCOPED_TRACE(clock);
        now = clock;
        GameRun* run = standaloneLevel();
        run->board().startGameMatrix(0);
        int worn = 0;
        for (SushiSprite* piece : pieces(run)) {
            const int row = piece->getRow(), col = piece->getCol();
            const int hits = row == 0 && col == 0   ? 0
                             : row == 3 && col == 4 ? 2
                             : row == 5 && col == 5 ? 1
                                                    : 3;
            if (hits < 3) {
                ++worn;
                EXPECT_EQ(piece->getSuShiIconTypeId(), THREE_HIT) << row << "," << col;
            }
            if (piece->getSuShiIconTypeId() == THREE_HIT) {
                EXPECT_EQ(piece->getRCount(), hits) << row << "," << col;
            }
        }
        EXPECT_EQ(worn, 3);
    }
}

// The board is looked over for a move once its pieces are dealt, not only on the empty board of the
// level's first frames: two rows of three with five colours are dealt without a move nearly always,
// and the player must still find one when the level takes input.
TEST_F(BoardSetupTest, ADealtBoardWithoutAMoveIsShuffledBeforeTheLevelTakesInput) {
    for (std::int64_t clock : {1'800'000'000LL, 1'800'000'001LL, 1'800'000'002LL, 1'800'000'003LL}) {
        SCOPED_TRACE(clock);
        now = clock;
        addPlainLevel(2, 3, 5, {{1, 1}});
        GameRun* run = runLevel();
        ASSERT_NE(run, nullptr);
        seconds(8.0f);
        ASSERT_TRUE(run->board().isReady);
        EXPECT_TRUE(run->board().hasPossibleSwap());
    }
}
