/*
 * Checks how lines of matching pieces are gathered on boards drawn as text, and which blocks stop
 * falls or lock their pieces. The board helper puts pieces straight into the matrix, and
 * horizontal and vertical turn the chain found from one cell into text, so the order of the list
 * is checked along with its members. Row 0 is the bottom row, although the drawings start at the
 * top. The tests run no frames of their own between drawing a board and asking for a line.
 */
#include "tests/game/board/BoardFixture.h"

#include <string>
#include <vector>

class BoardChainTest : public BoardFixture {
protected:
    // A 5 x 5 board whose pieces are drawn as rows, top row first: '0'..'4' colours, 'R' rainbow,
    // 'B' bomb, 'T' a fresh three-hit piece, 't' one with a hit taken, '.' no piece.
    GameRun* board(const std::vector<std::string>& topFirst) {
        addPlainLevel(5, 5, 3);
        GameRun* run = standaloneLevel();
        const int rows = static_cast<int>(topFirst.size());
        for (int r = 0; r < rows; ++r) {
            // Flips the drawing: of five strings, row 0 reads index 4. A drawing of a single
            // string therefore fills the bottom row only.
            const std::string& line = topFirst[static_cast<std::size_t>(rows - 1 - r)];
            for (int c = 0; c < static_cast<int>(line.size()); ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                if (ch == '.') {
                    continue;
                }
                SushiSprite* piece = SushiSprite::create(r, c);
                SuShiIconType type = COLOR_1;
                // Only three-hit pieces get another counter; the chains compare it, so colours,
                // rainbows and bombs must all share one value.
                int counter = 1;
                switch (ch) {
                case 'R':
                    type = RAINBOW;
                    break;
                case 'B':
                    type = BOMB;
                    break;
                case 'T':
                    type = THREE_HIT;
                    counter = 3;
                    break;
                case 't':
                    type = THREE_HIT;
                    counter = 2;
                    break;
                default:
                    // Takes the digit as the type number, '3' giving 3, so a drawing may use only
                    // the listed letters and the digits 0 to 4.
                    type = static_cast<SuShiIconType>(ch - '0');
                    break;
                }
                piece->setSuShiIconTypeId(type);
                piece->setRCount(counter);
                run->addChild(piece, 2);
                // The matrix is flat and runs row by row from the bottom: row 2, column 3 of this
                // board is 2 * 5 + 3 = 13.
                run->board().matrix[r * run->board().colNum + c] = piece;
            }
        }
        return run;
    }
    // The cells of a line, as "row,col" in list order.
    static std::string cells(const std::list<SushiSprite*>& line) {
        std::string text;
        for (SushiSprite* piece : line) {
            text += (text.empty() ? "" : " ") + std::to_string(piece->getRow()) + "," +
                    std::to_string(piece->getCol());
        }
        return text;
    }
    std::string horizontal(GameRun* run, int row, int col) {
        std::list<SushiSprite*> line;
        // getColChain varies the column and so walks along a row; getRowChain below does the
        // opposite.
        run->board().getColChain(run->board().sushiAt(row, col), line);
        return cells(line);
    }
    std::string vertical(GameRun* run, int row, int col) {
        std::list<SushiSprite*> line;
        run->board().getRowChain(run->board().sushiAt(row, col), line);
        return cells(line);
    }
};

TEST_F(BoardChainTest, TheHorizontalLineListsThePieceThenItsLeftRunThenItsRightRunNearestFirst) {
    // Neighbours are compared with the starting piece, not with the one before them: from a 3 the
    // walk passes a rainbow and takes the next 3, while from a rainbow a colour ends it. The
    // starting piece is listed even when nothing joins it, so a line of one cell means no match.
    // In "TTtTT" the worn piece ends the walk, and the equal pieces behind it are not reached.
    const struct {
        const char* name;
        const char* bottomRow;
        int col;
        const char* line;
    } cases[] = {
        {"five in a row from the middle", "00000", 2, "0,2 0,1 0,0 0,3 0,4"},
        {"stops at another colour", "10001", 2, "0,2 0,1 0,3"},
        {"stops at an empty cell", "00.00", 1, "0,1 0,0"},
        {"a rainbow neighbour joins any colour", "3R3R1", 0, "0,0 0,1 0,2 0,3"},
        {"a line from a rainbow only collects rainbows", "RR000", 0, "0,0 0,1"},
        {"a rainbow next to colours alone", "0R0..", 1, "0,1"},
        {"unequal hit counters stop the walk", "TTtTT", 0, "0,0 0,1"},
        {"equal worn counters line up", "ttt..", 2, "0,2 0,1 0,0"},
        {"a three-hit piece does not join a colour", "00T00", 1, "0,1 0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun* run = board({".....", ".....", ".....", ".....", c.bottomRow});
        EXPECT_EQ(horizontal(run, 0, c.col), c.line);
    }
}

TEST_F(BoardChainTest, TheVerticalLineWalksDownThenUp) {
    GameRun* run = board({"1", "2", "2", "2", "2"});
    // Rows 0 to 3 hold the 2s. From row 2 the walk takes 1 and 0, then goes back to take 3 and
    // stops at the 1 in row 4.
    EXPECT_EQ(vertical(run, 2, 0), "2,0 1,0 0,0 3,0");
    run = board({"R", "0", "R", "0", "0"});
    EXPECT_EQ(vertical(run, 0, 0), "0,0 1,0 2,0 3,0 4,0");
    // From a rainbow only rainbows count.
    EXPECT_EQ(vertical(run, 2, 0), "2,0");
}

TEST_F(BoardChainTest, OnlyTheVerticalWalkStopsAtMarkedOrIgnoredPieces) {
    const struct {
        const char* name;
        bool marked;
        bool ignored;
    } cases[] = {{"marked", true, false}, {"ignored", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun* run = board({".....", ".....", "..0..", "..0..", "000.."});
        // The middle of the three 0s in column 2, so flagging it cuts the column: each end then
        // finds only itself.
        SushiSprite* flagged = run->board().sushiAt(1, 2);
        flagged->setIsNeedRemove(c.marked);
        flagged->setIgnoreCheck(c.ignored);
        EXPECT_EQ(vertical(run, 0, 2), "0,2");
        EXPECT_EQ(vertical(run, 2, 2), "2,2");
        // The piece itself may be flagged: the walk starts from it all the same.
        EXPECT_EQ(vertical(run, 1, 2), "1,2 0,2 2,2");
        run->board().sushiAt(0, 1)->setIsNeedRemove(c.marked);
        run->board().sushiAt(0, 1)->setIgnoreCheck(c.ignored);
        // The flagged piece at (0, 1) is still listed, and the walk goes on through it to (0, 0).
        EXPECT_EQ(horizontal(run, 0, 2), "0,2 0,1 0,0");
    }
}

TEST_F(BoardChainTest, BlocksStopFallsAndFramesLockTheirPieces) {
    // Indexed by block kind, like the table below. The kinds that lock, 5, 7, 8 and 12, all stop
    // falls too, but not the other way round: 0 stops falls and locks nothing. Kinds beyond the
    // written entries would read as false in both tables.
    const bool stopsFalls[BLOCK_KIND_COUNT] = {true, false, false, false, true,  true, true,
                                               true, true,  true,  true,  false, true};
    const bool locks[BLOCK_KIND_COUNT] = {false, false, false, false, false, true, false,
                                          true,  true,  false, false, false, true};
    for (int kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Board::isNoMoveBlock(kind), stopsFalls[kind]);
        // True means that the block does lock its piece, despite the name.
        EXPECT_EQ(Board::isNoFrame(GridSprite::create(0, 0, kind)), locks[kind]);
    }
    EXPECT_FALSE(Board::isNoFrame(nullptr));
}

TEST_F(BoardChainTest, CellsOutsideTheBoardHoldNothing) {
    GameRun* run = board({"0"});
    EXPECT_NE(run->board().sushiAt(0, 0), nullptr);
    EXPECT_EQ(run->board().sushiAt(-1, 0), nullptr);
    // As a flat index (0, 5) would be 5, which is the cell (1, 0), so the column needs a check of
    // its own.
    EXPECT_EQ(run->board().sushiAt(0, 5), nullptr);
    EXPECT_EQ(run->board().sushiAt(5, 0), nullptr);
    // The last cell of the board has a block even though no piece was drawn there.
    EXPECT_NE(run->board().blockAt(4, 4), nullptr);
    EXPECT_EQ(run->board().blockAt(0, -1), nullptr);
}
