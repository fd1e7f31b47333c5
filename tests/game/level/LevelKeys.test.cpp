/*
 * Plays a level through key events and checks that the keyboard obeys the rules of the board. The
 * fixture's helpers walk a cursor to a cell, select its piece and press an arrow to swap it; the
 * long test compares pieces, moves left and the running scene around such swaps. The other tests
 * cover the keys that open and close the pause menu, and the time before the goals are shown, when
 * keys must do nothing.
 */
#include "tests/game/level/LevelPlayFixture.h"

#include <vector>

#include "game/board/SushiSprite.h"

class LevelKeysTest : public LevelPlayFixture {
protected:
    // Moves the keyboard's cursor onto (row, col) with the arrows.
    void cursorTo(GameRun* level, int row, int col) {
        if (!level->keyboard.keyCursor) {
            key(engine::KeyCode::Up); // the first key only shows the cursor
        }
        // Rows count upwards, so Up raises the row. These loops end only when the cursor reaches
        // its target, so the target must lie on the board.
        while (level->keyboard.cursorRow < row) {
            key(engine::KeyCode::Up);
        }
        while (level->keyboard.cursorRow > row) {
            key(engine::KeyCode::Down);
        }
        while (level->keyboard.cursorCol < col) {
            key(engine::KeyCode::Right);
        }
        while (level->keyboard.cursorCol > col) {
            key(engine::KeyCode::Left);
        }
    }
    // Picks the piece of (row, col) and swaps it towards the neighbour (toRow, toCol), by keys alone.
    void keySwap(GameRun* level, int row, int col, int toRow, int toCol) {
        cursorTo(level, row, col);
        key(engine::KeyCode::Select);
        // The row decides first, then the column: from (2, 1) to (2, 2) the rows are equal and the
        // column grows, so Right is sent. The cells must be neighbours, since one arrow is one
        // step.
        key(toRow > row   ? engine::KeyCode::Up
            : toRow < row ? engine::KeyCode::Down
            : toCol > col ? engine::KeyCode::Right
                          : engine::KeyCode::Left);
    }
    // The piece type of each cell, with -1 for an empty one, so that two snapshots are equal only
    // if no cell changed its type.
    std::vector<int> types(GameRun* level) {
        std::vector<int> out;
        for (int i = 0; i < level->board().rowNum * level->board().colNum; ++i) {
            out.push_back(level->board().matrix[i] ? level->board().matrix[i]->getSuShiIconTypeId() : -1);
        }
        return out;
    }
};

TEST_F(LevelKeysTest, ALevelIsPlayedToItsEndWithTheKeyboardAloneThroughTheSameRules) {
    GameRun* level = readyLevel(6, 6, 4, {{1, 12}});
    ASSERT_NE(level, nullptr);
    level->board().stepLeft = 8;

    // A swap that makes no line is refused, by the keyboard as by a finger.
    bool refusedOne = false;
    // Looks for the first pair of side-by-side cells whose swap is not among the possible ones;
    // refusedOne stands in both loop conditions so that one refusal ends the search.
    for (int row = 0; row < level->board().rowNum && !refusedOne; ++row) {
        for (int col = 0; col + 1 < level->board().colNum && !refusedOne; ++col) {
            bool makesLine = false;
            level->board().forEachPossibleSwap([&](SushiSprite* a, SushiSprite* b) {
                makesLine = makesLine || (a == level->board().sushiAt(row, col) &&
                                          b == level->board().sushiAt(row, col + 1));
                return makesLine;
            });
            if (makesLine) {
                continue;
            }
            const std::vector<int> before = types(level);
            keySwap(level, row, col, row, col + 1);
            ASSERT_TRUE(settle(level));
            // A refused swap must cost no move and put both pieces back.
            EXPECT_EQ(level->board().stepLeft, 8);
            EXPECT_EQ(types(level), before);
            refusedOne = true;
        }
    }
    ASSERT_TRUE(refusedOne);

    int swaps = 0;
    while (running() == level->getScene() && swaps < 30) {
        ASSERT_TRUE(settle(level));
        // Settling can itself end the level or start a bonus wave, so the state is checked again
        // before a swap is looked for.
        if (running() != level->getScene() || level->board().stepLeft == 0 || level->isJiangLi) {
            break;
        }
        SushiSprite* a = nullptr;
        SushiSprite* b = nullptr;
        level->board().forEachPossibleSwap([&](SushiSprite* p, SushiSprite* q) {
            a = p;
            b = q;
            return true;
        });
        ASSERT_NE(a, nullptr);
        const int movesBefore = level->board().stepLeft;
        keySwap(level, a->getRow(), a->getCol(), b->getRow(), b->getCol());
        // The move is counted when the swap is accepted, so the count is read before the pieces
        // have settled.
        frames(1);
        EXPECT_EQ(level->board().stepLeft, movesBefore - 1) << "swap " << swaps + 1 << " did not stand";
        ++swaps;
    }
    seconds(30.0f); // the level's end: bonus waves, then its screen
    EXPECT_NE(running(), level->getScene()) << "the level did not end";
    EXPECT_GT(swaps, 0);
}

TEST_F(LevelKeysTest, LosingTheFocusOpensThePauseMenuAndRegainingItLeavesItOpen) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    key(engine::KeyCode::FocusLost);
    frames(1);
    EXPECT_TRUE(pauseMenuShows(level));
    key(engine::KeyCode::FocusGained);
    frames(1);
    EXPECT_TRUE(pauseMenuShows(level));
    key(engine::KeyCode::Back);
    frames(1);
    EXPECT_EQ(running(), level->getScene());
    key(engine::KeyCode::Pause);
    frames(1);
    EXPECT_TRUE(pauseMenuShows(level));
}

TEST_F(LevelKeysTest, KeysBeforeTheGoalsArePresentedTakeNothing) {
    // readyLevel would wait until the level takes input, so the level is started by hand to send
    // the keys earlier.
    launch();
    addPlainLevel(6, 6, 4, {{1, 30}});
    GameRun* level = runLevel();
    ASSERT_NE(level, nullptr);
    seconds(4.0f);
    ASSERT_FALSE(level->board().isReady);
    key(engine::KeyCode::Pause);
    key(engine::KeyCode::FocusLost);
    frames(1);
    EXPECT_EQ(running(), level->getScene());
}

TEST_F(LevelKeysTest, TheBackKeyPausesALevelAsPDoesAndResumesIt) {
    GameRun* level = readyLevel();
    ASSERT_NE(level, nullptr);
    key(engine::KeyCode::Back);
    frames(1);
    EXPECT_TRUE(pauseMenuShows(level));
    key(engine::KeyCode::Back);
    frames(1);
    EXPECT_EQ(running(), level->getScene());
    // Back on the pause menu closes the menu only and does not ask the host to quit.
    EXPECT_EQ(hostQuits, 0);
}
