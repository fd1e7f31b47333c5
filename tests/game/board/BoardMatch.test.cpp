/*
 * Checks what one call of checkAndRemoveChain does to a hand-drawn board: which pieces it marks,
 * what it plays and scores, and how blocks, goals and line clearers react. Each test draws a
 * board, adjusts counters or display modes, runs the pass, then looks at the board either at once,
 * while marked pieces still stand in the matrix, or after frames have let them shrink away. No
 * test calls live(), so the board's per-frame call never runs and emptied cells stay empty in the
 * pictures. Pictures list the top row first, while at(0, c) and blockOf(0, c) address the bottom
 * row.
 */
#include "tests/game/board/BoardPictureFixture.h"

#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class BoardMatchTest : public BoardPictureFixture {
protected:
    // Children of the level layer showing image file.
    int spritesShowing(const std::string& file) const {
        int n = 0;
        for (engine::Node* child : run->getChildren()) {
            // The cast gives null for children that are no sprites, such as particle systems, and
            // the && below then counts them as 0.
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            n += sprite && sprite->getFile() == file ? 1 : 0;
        }
        return n;
    }
    // One-shot bursts of the board (scale 0.3, z-order 20, no additive blending, auto-removed) at position.
    int burstsAt(const engine::Vec2& position) const {
        int n = 0;
        for (engine::Node* child : run->getChildren()) {
            auto* particle = dynamic_cast<engine::ParticleSystem*>(child);
            // Position alone would not do: the other conditions keep different effects that sit on
            // the same cell out of the count.
            n += particle && particle->getPosition() == position && particle->getScale() == 0.3f &&
                         particle->getLocalZOrder() == 20 && !particle->isBlendAdditive() &&
                         particle->isAutoRemoveOnFinish()
                     ? 1
                     : 0;
        }
        return n;
    }
};

TEST_F(BoardMatchTest, OnePassMarksEveryLineInVisitingOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> marked;
        int combos; // times the four-or-more sound plays
    };
    // Pieces already marked do not count towards a later line. With the bar "111" marked first, a
    // stem with two more pieces above it stays, while a stem with three above it is a line of its
    // own and goes too.
    const Case cases[] = {
        {"three in a row", {"232", "111"}, {"232", "xxx"}, 0},
        {"four in a row", {"2323", "1111"}, {"2323", "xxxx"}, 1},
        {"five in a row is one line", {"23232", "11111"}, {"23232", "xxxxx"}, 1},
        {"L whose vertical arm is found first", {"123", "134", "111"}, {"x23", "x34", "xxx"}, 0},
        {"L whose horizontal arm is found first", {"231", "341", "111"}, {"231", "341", "xxx"}, 0},
        {"T whose bar is found first keeps a stem of two", {"213", "314", "111"}, {"213", "314", "xxx"}, 0},
        {"T whose stem has three without the bar",
         {"314", "213", "214", "111"},
         {"3x4", "2x3", "2x4", "xxx"},
         0},
        {"rainbow in the middle", {"232", "151"}, {"232", "xxx"}, 0},
        {"rainbow at the left end", {"232", "511"}, {"232", "xxx"}, 0},
        {"a row of rainbows", {"232", "555"}, {"232", "xxx"}, 0},
        {"no line", {"232", "131"}, {"232", "131"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        audio->clearRecords();
        board(c.pieces);
        run->board().checkAndRemoveChain();
        // No frame has run since the pass, so the marked pieces are still in the matrix and show
        // as 'x'.
        EXPECT_EQ(picture(true), c.marked);
        EXPECT_EQ(effectCount(19), c.combos);
        // A refill is asked for exactly when something was marked; of these cases only "no line"
        // expects false.
        EXPECT_EQ(run->board().needRefill, c.marked != c.pieces);
    }
}

// A line of three-hit pieces leaves one survivor with its counter lowered by one, until the
// counter is 0 and all three go. With counter 3 the swapped piece survives, or the rightmost one
// if no swap made the line; with counter 1 it is the rightmost despite the swap.
TEST_F(BoardMatchTest, ThreeHitPiecesWearDownInsteadOfAllGoing) {
    struct Case {
        const char* name;
        int counter;
        int swappedCol; // -1: the line came from a cascade
        std::string after;
        int survivorCol;
        int survivorCounter;
    };
    const Case cases[] = {
        {"counter 3, one of them swapped", 3, 1, ".7.", 1, 2},
        {"counter 3, made by a cascade", 3, -1, "..7", 2, 2},
        {"counter 1, one of them swapped", 1, 1, "..7", 2, 0},
        {"counter 0", 0, 1, "...", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        board({"232", "777"});
        for (int col = 0; col < 3; ++col) {
            at(0, col)->setRCount(c.counter);
        }
        run->board().firstSushi = c.swappedCol >= 0 ? at(0, c.swappedCol) : nullptr;
        // The second piece of the swap lies in the row above, outside the line, so only firstSushi
        // can pick the survivor.
        run->board().secondSushi = at(1, 1);
        run->board().checkAndRemoveChain();
        // 18 frames are 0.3 s, the time a removed piece needs to leave the matrix.
        frames(18);
        EXPECT_EQ(picture(), (std::vector<std::string>{"232", c.after}));
        if (c.survivorCol >= 0) {
            SushiSprite* survivor = at(0, c.survivorCol);
            EXPECT_EQ(survivor->getRCount(), c.survivorCounter);
            EXPECT_FALSE(survivor->getIsNeedRemove());
            // The picture follows the counter: 2 hits left gives movement 22, and 0 left gives
            // movement 24.
            EXPECT_EQ(survivor->getAnim()->getCurrentMovementIndex(), 21 + 3 - c.survivorCounter);
        }
    }
}

TEST_F(BoardMatchTest, ARemovedPieceShrinksAwayInThreeTenthsOfASecond) {
    board({"232", "111"});
    SushiSprite* piece = at(0, 1);
    run->board().checkAndRemoveChain();
    EXPECT_EQ(spritesShowing("circle.png"), 3);
    EXPECT_EQ(burstsAt(cell(0, 1)), 1);
    // At frame 17 (0.283 s) the piece must still hold its cell; frame 18 reaches 0.3 s and empties
    // it.
    frames(17);
    EXPECT_EQ(at(0, 1), piece);
    EXPECT_GT(piece->getScale(), 0.0f);
    frames(1);
    EXPECT_EQ(picture(), (std::vector<std::string>{"232", "..."}));
    EXPECT_EQ(spritesShowing("circle.png"), 0);
}

TEST_F(BoardMatchTest, OnlyRainbowsBombsAndThreeHitPiecesSoundAsTheyGo) {
    struct Case {
        const char* row;
        int effect;
    };
    for (const Case& c : {Case{"111", -1}, Case{"555", 5}, Case{"777", 7}}) {
        SCOPED_TRACE(c.row);
        engine::Director::getInstance()->reset();
        audio->clearRecords();
        board({"232", c.row});
        for (int col = 0; col < 3; ++col) {
            // Three-hit pieces get counter 0 so that the whole row goes; with a higher counter one
            // of them would survive.
            at(0, col)->setRCount(at(0, 0)->getSuShiIconTypeId() == THREE_HIT ? 0 : 1);
        }
        run->board().checkAndRemoveChain();
        // The total is checked as well as the single effect, so no other sound may slip in: a
        // plain line of three must play nothing.
        EXPECT_EQ(audio->playedEffects().size(), c.effect < 0 ? 0u : 3u);
        if (c.effect >= 0) {
            EXPECT_EQ(effectCount(c.effect), 3);
        }
    }
}

TEST_F(BoardMatchTest, APieceOnItsWayOffIsNotTakenOffAgain) {
    board({"232", "555"});
    // The score is static and outlives a board, so it is set to zero before the 15 points of this
    // line are checked.
    GameRun::score = 0;
    run->board().checkAndRemoveChain();
    EXPECT_EQ(GameRun::score, 15);
    EXPECT_EQ(effectCount(5), 3);
    // A blast over the line while it is still shrinking runs the removal pass once more.
    run->board().removeSushi();
    EXPECT_EQ(GameRun::score, 15);
    EXPECT_EQ(effectCount(5), 3);
    frames(18);
    EXPECT_EQ(picture(), (std::vector<std::string>{"232", "..."}));
}

TEST_F(BoardMatchTest, RemovedPiecesWearDownTheBlocksUnderAndBesideThem) {
    // Column 0 and row 0 clear: a framed piece at the top left, soil, multi floor and plain in the
    // bottom row, and ice on soil between two removed pieces.
    board({"123", "1.2", "111"}, {"c11", "191", "231"});
    // The ice at (1, 1) touches two removed pieces, (1, 0) on its left and (0, 1) below, yet loses
    // one layer only: it ends as soil, not plain.
    run->board().checkAndRemoveChain();
    EXPECT_EQ(blockOf(2, 0)->getBlockTypeId(), SOIL_MULTI);
    EXPECT_EQ(blockOf(1, 1)->getBlockTypeId(), SOIL);
    EXPECT_EQ(blockOf(0, 0)->getBlockTypeId(), PLAIN);
    EXPECT_EQ(blockOf(0, 1)->getBlockTypeId(), MULTI_FLOOR);
    EXPECT_EQ(blockOf(0, 2)->getBlockTypeId(), PLAIN);
    EXPECT_EQ(blockOf(1, 2)->getBlockTypeId(), PLAIN);
    EXPECT_EQ(effectCount(6), 1);
    EXPECT_EQ(effectCount(7), 1);
    EXPECT_EQ(effectCount(9), 1);
    EXPECT_EQ(burstsAt(cell(1, 1)), 1);
    // The pass must leave no block flagged for removal, whether it was worn down or not.
    for (int i = 0; i < rows * cols; ++i) {
        EXPECT_FALSE(run->board().blockMatrix[i]->getIsNeedRemove());
    }
}

// A star takes three hits. The piece removed below it gives one, so with two hits before the pass
// it turns plain and its goal gains 1; with none or one before, it stays a star and nothing is
// credited.
TEST_F(BoardMatchTest, AStarsLastHitCreditsItsGoalWhenTheGlitterArrives) {
    struct Case {
        int hitsBefore;
        BlockType after;
        int credited;
    };
    for (const Case& c : {Case{0, STAR, 0}, Case{1, STAR, 0}, Case{2, PLAIN, 1}}) {
        SCOPED_TRACE(c.hitsBefore);
        engine::Director::getInstance()->reset();
        audio->clearRecords();
        board({".23", "111"}, {"611", "111"});
        // The star goal goes into the second slot, next to the unreachable goal board() put in the
        // first; iconTypeNum uses the same index as taskList.
        run->board().taskList[1][0] = 8;
        run->board().taskList[1][1] = 5;
        run->board().taskCount = 2;
        for (int i = 0; i < c.hitsBefore; ++i) {
            blockOf(1, 0)->removeCount();
        }
        run->board().checkAndRemoveChain();
        EXPECT_EQ(blockOf(1, 0)->getBlockTypeId(), c.after);
        EXPECT_EQ(effectCount(8), 1);
        // The credit comes with frame 30 (0.5 s), not with the hit, so the count must still be 0
        // at frame 29 even though the block has already changed.
        frames(29);
        EXPECT_EQ(run->board().iconTypeNum[1], 0);
        frames(1);
        EXPECT_EQ(run->board().iconTypeNum[1], c.credited);
        EXPECT_EQ(run->board().iconTypeNum[0], 0);
    }
}

// The line covers columns 0 to 2 only. Its row clearer at (0, 0) reaches the '4' at (0, 3), which
// is a column clearer and in turn takes column 3, so the picture loses the bottom row and the
// right column.
TEST_F(BoardMatchTest, ARowClearerTakesItsRowAndSetsOffTheClearersInIt) {
    board({"2342", "3423", "1114"});
    at(0, 0)->setDisplayMode(ROW_CLEAR);
    at(0, 3)->setDisplayMode(COLUMN_CLEAR);
    run->board().checkAndRemoveChain();
    EXPECT_EQ(picture(true), (std::vector<std::string>{"234x", "342x", "xxxx"}));
    // One sprite for each of the four directions shows that both clearers fired, and each just
    // once.
    EXPECT_EQ(spritesShowing("colorHRight.png"), 1);
    EXPECT_EQ(spritesShowing("colorHLeft.png"), 1);
    EXPECT_EQ(spritesShowing("colorVDown.png"), 1);
    EXPECT_EQ(spritesShowing("colorVUp.png"), 1);
}
