/*
 * Drives small boards through a shuffle, in one test by letting frames run on a stuck board and in
 * others by calling shuffleBoard directly, then asks the board whether a line or a possible swap
 * exists. Pictures list the top row first while cells count rows from the bottom, so the top right
 * of three rows is (2, 3).
 */
#include "tests/game/board/BoardPictureFixture.h"

#include <map>

#include "engine/scene/Label.h"

class BoardShuffleTest : public BoardPictureFixture {
protected:
    // Places are dropped and only totals kept, so equal maps before and after a shuffle mean that
    // pieces moved but none changed type.
    std::map<char, int> pieceCounts() const {
        std::map<char, int> counts;
        for (const std::string& row : picture()) {
            for (char ch : row) {
                ++counts[ch];
            }
        }
        return counts;
    }
    bool saysShuffling() const {
        for (engine::Node* child : run->getChildren()) {
            // Children that are not labels cast to null and are passed over.
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == "No more moves! Shuffling") {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BoardShuffleTest, ABoardWithoutAMoveIsShuffledIntoOneWithAMoveAndNoLine) {
    // No swap makes a line; the framed piece at the top right is locked and stays.
    const std::vector<std::string> pieces = {"0121", "3430", "1203"};
    const std::vector<std::string> blocks = {"1115", "1111", "1111"};
    board(pieces, blocks);
    run->board().shuffleWhenStuck = true;
    ASSERT_FALSE(run->board().hasPossibleSwap());
    const std::map<char, int> counts = pieceCounts();
    live();
    frames(2);
    EXPECT_TRUE(saysShuffling());
    EXPECT_EQ(run->board().stepLeft, 20) << "a shuffle costs no move";
    seconds(1.0f);
    expectConsistent();
    EXPECT_EQ(pieceCounts(), counts);
    EXPECT_EQ(at(2, 3)->getSuShiIconTypeId(), 1) << "the locked piece moved";
    EXPECT_FALSE(run->board().hasReadyLine());
    EXPECT_TRUE(run->board().hasPossibleSwap());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            EXPECT_EQ(at(r, c)->getPosition(), cell(r, c));
        }
    }
}

TEST_F(BoardShuffleTest, PiecesThatCanNeverLineUpTakeNewColours) {
    // Two pieces of each of three colours on a 2 x 3 board cannot be arranged to give a move.
    board({"012", "012"});
    run->board().shuffleWhenStuck = true;
    Board::m_colorType = 3;
    ASSERT_TRUE(run->board().shuffleBoard());
    EXPECT_FALSE(run->board().hasReadyLine());
    EXPECT_TRUE(run->board().hasPossibleSwap());
}

TEST_F(BoardShuffleTest, ABombBesideAnyPieceCountsAsAMove) {
    // Only 0 appears twice and nothing three times, so no swap can make a line; the 6 alone must
    // supply the move.
    board({"016", "230"});
    EXPECT_TRUE(run->board().hasPossibleSwap());
}

TEST_F(BoardShuffleTest, AShuffleNeverLeavesALineReadyMadeOnABoardOfTwoColours) {
    // Half the pieces of each colour: most arrangements of them hold a line of three somewhere.
    for (long seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::Director::getInstance()->reset();
        // Both rows are alike, so a vertical swap changes nothing, and no sideways swap brings
        // three together: swapping the first two of 011001 gives 101001.
        board({"011001", "011001"});
        ASSERT_FALSE(run->board().hasPossibleSwap());
        srand48(seed);
        ASSERT_TRUE(run->board().shuffleBoard());
        EXPECT_FALSE(run->board().hasReadyLine());
        EXPECT_TRUE(run->board().hasPossibleSwap());
    }
}
