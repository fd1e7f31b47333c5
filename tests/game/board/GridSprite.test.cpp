/*
 * Checks how a board block is made, what it draws and how hits wear it down. Blocks come from
 * GridSprite::create with a row, a column and a kind. The tests call removeCount and then read
 * back kind, image, size and the tile child that tileUnder finds. A covered block works down
 * through simpler kinds until its own image is the bare checkerboard tile.
 */
#include "tests/game/board/BoardFixture.h"

#include <vector>

namespace {

// The checkerboard tile a block keeps under its own image, or null.
engine::Sprite* tileUnder(GridSprite* block) {
    for (engine::Node* child : block->getChildren()) {
        // The tile is recognised by its z-order of -2 alone, so a block that draws it at another
        // depth would look here as if it had none.
        if (child->getLocalZOrder() == -2) {
            return dynamic_cast<engine::Sprite*>(child);
        }
    }
    return nullptr;
}

} // namespace

using GridSpriteTest = BoardFixture;

TEST_F(GridSpriteTest, EachHitChangesTheKindAndImageAsTheKindsTableSays) {
    struct Step {
        BlockType kind;
        const char* image;
    };
    struct Case {
        BlockType start;
        int hitsAtStart;
        // Rows ending in MULTI_FLOOR list one step fewer than hitsAtStart, so a hit on MULTI_FLOOR
        // itself is not covered: SOIL_MULTI starts with 2 hits but has one step.
        std::vector<Step> afterEachHit;
    };
    // Cell (0, 0): its checkerboard tile is the even one.
    const char* tile = "icondi/gezi_1.png";
    const Case cases[] = {
        {STAR, 3, {{STAR, "grid/star2.png"}, {STAR, "grid/star3.png"}, {PLAIN, tile}}},
        {FRAME_SOIL_MULTI, 3, {{SOIL_MULTI, "grid/gezi10.png"}, {MULTI_FLOOR, "grid/gezi2.png"}}},
        {FRAME_SOIL, 2, {{SOIL, "grid/gezi1.png"}, {PLAIN, tile}}},
        {ICE_SOIL, 2, {{SOIL, "grid/gezi1.png"}, {PLAIN, tile}}},
        {FRAME_MULTI, 2, {{MULTI_FLOOR, "grid/gezi2.png"}}},
        {ICE_MULTI, 2, {{MULTI_FLOOR, "grid/gezi2.png"}}},
        {SOIL_MULTI, 2, {{MULTI_FLOOR, "grid/gezi2.png"}}},
        {ICE, 1, {{PLAIN, tile}}},
        {BlockType::FRAME, 1, {{PLAIN, tile}}},
        {SOIL, 1, {{PLAIN, tile}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        GridSprite* block = GridSprite::create(0, 0, c.start);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getBlockTypeId(), c.start);
        EXPECT_EQ(block->getHitsLeft(), c.hitsAtStart);
        EXPECT_EQ(block->getFile(), blockKind(c.start).image);
        for (const Step& step : c.afterEachHit) {
            // Raised before every hit so that the check below proves removeCount lowers it, not
            // that it was down all along.
            block->setIsNeedRemove(true);
            block->removeCount();
            EXPECT_EQ(block->getBlockTypeId(), step.kind);
            EXPECT_EQ(block->getFile(), step.image);
            EXPECT_FALSE(block->getIsNeedRemove());
            EXPECT_EQ(block->getContentSize(), engine::Size(58, 58));
        }
        // The tile it was made with stays underneath.
        engine::Sprite* under = tileUnder(block);
        // Holds even for blocks worn down to PLAIN, unlike a block created PLAIN, which has no
        // tile child.
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->getFile(), tile);
    }
}

TEST_F(GridSpriteTest, HitsLeftNeverGoesBelowZero) {
    GridSprite* block = GridSprite::create(0, 0, STAR);
    // STAR takes 3 hits, so the last two land on a block already worn down to PLAIN.
    for (int i = 0; i < 5; ++i) {
        block->removeCount();
    }
    EXPECT_EQ(block->getHitsLeft(), 0);
    EXPECT_EQ(block->getBlockTypeId(), PLAIN);
}

TEST_F(GridSpriteTest, TheCheckerboardAlternatesWithRowPlusColumn) {
    EXPECT_STREQ(GridSprite::checkerTile(0, 0), "icondi/gezi_1.png");
    EXPECT_STREQ(GridSprite::checkerTile(0, 1), "icondi/gezi_2.png");
    EXPECT_STREQ(GridSprite::checkerTile(1, 0), "icondi/gezi_2.png");
    // 3 + 5 = 8 is even, so this cell matches (0, 0).
    EXPECT_STREQ(GridSprite::checkerTile(3, 5), "icondi/gezi_1.png");

    // A plain block is the tile itself; other kinds draw theirs over the tile at the cell's centre.
    GridSprite* plain = GridSprite::create(0, 1, PLAIN);
    EXPECT_EQ(plain->getFile(), "icondi/gezi_2.png");
    EXPECT_EQ(tileUnder(plain), nullptr);
    GridSprite* soil = GridSprite::create(0, 0, SOIL);
    ASSERT_NE(tileUnder(soil), nullptr);
    EXPECT_EQ(tileUnder(soil)->getFile(), "icondi/gezi_1.png");
    // Half of the 58 by 58 cell in each direction.
    EXPECT_EQ(tileUnder(soil)->getPosition(), engine::Vec2(29, 29));
}

TEST_F(GridSpriteTest, AHoleShowsNothingButKeepsTheCellsSize) {
    GridSprite* hole = GridSprite::create(2, 3, HOLE);
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->getFile().empty());
    EXPECT_TRUE(hole->getChildren().empty());
    EXPECT_EQ(hole->getContentSize(), engine::Size(58, 58));
    // Different row and column numbers would reveal the two being swapped.
    EXPECT_EQ(hole->getRow(), 2);
    EXPECT_EQ(hole->getCol(), 3);
    EXPECT_EQ(hole->getPathId(), 0);
}

TEST_F(GridSpriteTest, AKindOutsideTheTableMakesNoBlock) {
    EXPECT_EQ(GridSprite::create(0, 0, 13), nullptr);
    EXPECT_EQ(GridSprite::create(0, 0, -1), nullptr);
}
