// A seeded game pinned from end to end: a level of its own level file (golden-levels.json beside this
// test, so that retuning the game's levels never changes these games), the fixture's fixed wall clock
// (from which the game seeds its colours and random pieces), and scripted swaps made through
// touches, as a player makes them.
// Each swap must stand and remove the recorded number of pieces in the recorded number of match
// passes, and the game must end on the recorded board. The values were recorded from a run of the
// board and checked to be the same in Debug and Release builds; when the board's behaviour changes on
// purpose, record them again and say so.
#include "tests/game/GameFixture.h"

#include <ostream>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/screens/GameSelect.h"

namespace {

struct ScriptedSwap {
    int row, col, toRow, toCol;
    int removed; // pieces that leave the board until it settles
    int passes;  // match passes that removed something
};

struct GoldenCase {
    const char* name;
    int level; // as players count, 1..75
    std::vector<ScriptedSwap> swaps;
    int stepLeft;
    int score;
    std::vector<int> collected; // per goal
    // Top row first. Pieces: '0'..'4' the colours, 'a'..'d' a three-hit piece with counter 0..3,
    // '.' no piece. Blocks: the kind in hex, '-' a hole.
    std::vector<std::string> pieces;
    std::vector<std::string> blocks;
};
// Names the case in test listings instead of a byte dump.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

class GoldenGame : public GameFixture, public ::testing::WithParamInterface<GoldenCase> {
protected:
    static constexpr int OPENING_LIMIT = 30 * 60;
    static constexpr int SETTLE_LIMIT = 10 * 60;

    void SetUp() override {
        GameFixture::SetUp();
        // The lessons count as seen, so the first level opens on its ordinary board.
        GameData* progress = GameData::getInstance();
        for (int lesson = 0; lesson < GameData::TEACH_NUM; ++lesson) {
            progress->saveTeachbool(lesson);
        }
        // The games' own levels in place of the game's level file, which the level scene then finds
        // already read.
        clearLevels();
        auto& files = engine::FileUtils::getInstance();
        files.setSearchPaths({ORCHARD_GOLDEN_LEVELS});
        readJson::readandCreat("golden-levels.json");
        files.setSearchPaths({"w540"});
        ASSERT_EQ(Scenes::scenelist.size(), 3u) << "golden-levels.json did not load";
    }

    // The next test reads the game's level file again.
    void TearDown() override {
        GameFixture::TearDown();
        clearLevels();
    }

    static void clearLevels() {
        for (Scenes* scenes : Scenes::scenelist) {
            scenes->release();
        }
        Scenes::scenelist.clear();
        curScenesData = nullptr;
        zhenxin = nullptr;
        taskdata = nullptr;
    }

    // A piece by its address and its order of arrival on the layer: a removed piece's memory may be
    // reused by a new piece within the same frame, its order of arrival never.
    using PieceId = std::pair<const SushiSprite*, std::uint64_t>;

    std::vector<PieceId> piecesOnBoard() const {
        std::vector<PieceId> pieces;
        for (int i = 0; i < run->board().rowNum * run->board().colNum; ++i) {
            if (const SushiSprite* piece = run->board().matrix[i]) {
                pieces.emplace_back(piece, piece->getOrderOfArrival());
            }
        }
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    }

    // Frames until the board has been at rest for two frames in a row (the second frame's match pass
    // ran on a still board and found nothing), counting the pieces that leave the board and the
    // passes that marked some. False when that takes longer than limit frames.
    bool settle(int limit, int* removed = nullptr, int* passes = nullptr) {
        std::vector<PieceId> before = piecesOnBoard();
        bool wasMarked = false;
        int rest = 0;
        for (int frame = 0; frame < limit; ++frame) {
            frames(1);
            std::vector<PieceId> current = piecesOnBoard();
            std::vector<PieceId> gone;
            std::set_difference(before.begin(), before.end(), current.begin(), current.end(),
                                std::back_inserter(gone));
            if (removed) {
                *removed += static_cast<int>(gone.size());
            }
            bool marked = false;
            for (const PieceId& piece : current) {
                marked = marked || piece.first->getIsNeedRemove();
            }
            if (passes && marked && !wasMarked) {
                ++*passes;
            }
            wasMarked = marked;
            before = std::move(current);
            rest = atRest(run) ? rest + 1 : 0;
            if (rest >= 2) {
                return true;
            }
        }
        return false;
    }

    void openLevel(int level) {
        launch();
        GameRun::curlev = level - 1;
        engine::Scene* scene = GameRun::createScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        run = GameRun::gameRun;
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(settle(OPENING_LIMIT)) << "the level did not take input";
    }

    // Drags the piece of (row, col) into the neighbouring cell, one touch phase per frame.
    void drag(const ScriptedSwap& swap) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->queueTouch(engine::TouchPhase::Began, run->board().positionOfItem(swap.row, swap.col));
        frames(1);
        dispatcher->queueTouch(engine::TouchPhase::Moved,
                               run->board().positionOfItem(swap.toRow, swap.toCol));
        frames(1);
        dispatcher->queueTouch(engine::TouchPhase::Ended,
                               run->board().positionOfItem(swap.toRow, swap.toCol));
    }

    std::vector<std::string> piecePicture() const {
        std::vector<std::string> rows;
        for (int row = run->board().rowNum - 1; row >= 0; --row) {
            std::string line;
            for (int col = 0; col < run->board().colNum; ++col) {
                const SushiSprite* piece = run->board().sushiAt(row, col);
                if (!piece) {
                    line += '.';
                } else if (piece->getSuShiIconTypeId() == THREE_HIT) {
                    line += static_cast<char>('a' + std::clamp(piece->getRCount(), 0, 3));
                } else {
                    line += static_cast<char>('0' + piece->getSuShiIconTypeId());
                }
            }
            rows.push_back(line);
        }
        return rows;
    }

    std::vector<std::string> blockPicture() const {
        std::vector<std::string> rows;
        for (int row = run->board().rowNum - 1; row >= 0; --row) {
            std::string line;
            for (int col = 0; col < run->board().colNum; ++col) {
                const GridSprite* block = run->board().blockAt(row, col);
                if (!block) {
                    line += '?';
                } else if (block->getBlockTypeId() == HOLE) {
                    line += '-';
                } else {
                    line += "0123456789abc"[block->getBlockTypeId()];
                }
            }
            rows.push_back(line);
        }
        return rows;
    }

    GameRun* run = nullptr;
};

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += "\n  \"" + row + "\",";
    }
    return text;
}

TEST_P(GoldenGame, ScriptedSwapsEndInTheRecordedBoard) {
    const GoldenCase& golden = GetParam();
    openLevel(golden.level);
    if (HasFatalFailure()) {
        return;
    }
    for (std::size_t i = 0; i < golden.swaps.size(); ++i) {
        const ScriptedSwap& swap = golden.swaps[i];
        SCOPED_TRACE("swap " + std::to_string(i + 1));
        const int stepLeft = run->board().stepLeft;
        drag(swap);
        ASSERT_EQ(run->board().stepLeft, stepLeft - 1) << "the swap did not stand";
        int removed = 0;
        int passes = 0;
        ASSERT_TRUE(settle(SETTLE_LIMIT, &removed, &passes)) << "the board did not settle";
        EXPECT_EQ(removed, swap.removed);
        EXPECT_EQ(passes, swap.passes);
    }
    EXPECT_EQ(run->board().stepLeft, golden.stepLeft);
    EXPECT_EQ(GameRun::score, golden.score);
    EXPECT_EQ(std::vector<int>(run->board().iconTypeNum, run->board().iconTypeNum + run->board().taskCount),
              golden.collected);
    EXPECT_EQ(piecePicture(), golden.pieces) << "pieces now:" << joined(piecePicture());
    EXPECT_EQ(blockPicture(), golden.blocks) << "blocks now:" << joined(blockPicture());
}

// clang-format off
// Level 1: holes in the top corners, so the gaps below them fill only by diagonal slides; the eighth
// swap meets both goals, and the bonus waves follow.
// Level 18: three-hit pieces (a goal of kind 6) among two colours, beside double floors and holes:
// the board as dealt.
// Level 47: soil, soil over a double floor and framed soil around holes.
INSTANTIATE_TEST_SUITE_P(
    Levels, GoldenGame,
    ::testing::Values(
        GoldenCase{"Level1", 1,
            {
                {2, 4, 2, 3, 3, 1},
                {1, 3, 0, 3, 3, 1},
                {1, 3, 2, 3, 19, 5},
                {2, 5, 2, 4, 3, 1},
                {0, 1, 0, 2, 6, 2},
                {1, 2, 2, 2, 12, 3},
                {0, 3, 1, 3, 3, 1},
                {3, 1, 3, 0, 3, 1},
            },
            5, 265, {10, 10},
            {
                ".3211.",
                "211201",
                "331121",
                "012023",
                ".0211.",
            },
            {
                "-1111-",
                "111111",
                "111111",
                "111111",
                "-1111-",
            }},
        GoldenCase{"Level18", 18,
            {},
            86, 0, {0, 0},
            {
                "d22d22dd",
                "2244dd42",
                "442d4422",
                "4d22d42d",
                "d2424244",
                "44d42d4d",
                "2242242d",
                "dd22d2..",
                "d24.....",
            },
            {
                "11111111",
                "11111111",
                "11113111",
                "11133311",
                "11113111",
                "11111111",
                "11111111",
                "111111--",
                "111-----",
            }},
        GoldenCase{"Level47", 47,
            {
                {5, 5, 5, 4, 10, 2},
                {3, 7, 3, 6, 6, 2},
                {1, 6, 0, 6, 3, 1},
                {3, 0, 4, 0, 3, 1},
                {2, 2, 3, 2, 3, 1},
                {2, 8, 1, 8, 3, 1},
                {3, 1, 2, 1, 3, 1},
                {2, 7, 2, 8, 3, 1},
                {4, 3, 4, 2, 6, 2},
                {3, 5, 2, 5, 6, 2},
                {5, 4, 6, 4, 3, 1},
                {5, 1, 5, 0, 8, 2},
                {3, 4, 2, 4, 6, 2},
                {5, 8, 5, 7, 3, 1},
                {2, 2, 3, 2, 6, 2},
            },
            10, 391, {17},
            {
                "302311420",
                "023121004",
                "414240343",
                "103344042",
                "430430433",
                "242112422",
                "4233.2123",
                "313...002",
            },
            {
                "111111111",
                "111111111",
                "111131111",
                "111232111",
                "111132121",
                "111211111",
                "1112-2111",
                "122---271",
            }}),
    [](const ::testing::TestParamInfo<GoldenCase>& tested) { return std::string(tested.param.name); });
// clang-format on

} // namespace
