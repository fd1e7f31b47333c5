#include "game/data/Scenes.h"

#include <gtest/gtest.h>

namespace {

TEST(Scenes, CreatScenesGivesAFullBoardWithNoGoals) {
    Scenes* scenes = Scenes::creatScenes("meadow", 12, 3, 2, 5);
    EXPECT_EQ(scenes->getReferenceCount(), 1u);
    EXPECT_EQ(scenes->getName(), "meadow");
    EXPECT_EQ(scenes->getId(), 12);
    EXPECT_EQ(scenes->getRow(), 3);
    EXPECT_EQ(scenes->getCol(), 2);
    EXPECT_EQ(scenes->getColorType(), 5);
    EXPECT_FALSE(scenes->getIsBoss());
    EXPECT_EQ(scenes->getStepNum(), 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(scenes->getZhenXing()[r][c], 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scenes->getTaskData()[i][0], 0);
        EXPECT_EQ(scenes->getTaskData()[i][1], 0);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scenes->getStarNum()[i], 0);
    scenes->release();
}

// The record owns its arrays: a replaced one is freed, a handed-over one is kept, not copied, and the
// grid is freed whole even after the row count changed (the sanitizer build checks the freeing).
TEST(Scenes, ArraySettersTakeTheArrayOver) {
    Scenes* scenes = Scenes::creatScenes("meadow", 1, 2, 2, 4);
    int** grid = new int* [3] {
        new int[2]{0, 2}, new int[2]{3, 4}, new int[2] {
            5, 6
        }
    };
    scenes->setRow(3);
    scenes->setZhenXing(grid);
    scenes->setRow(1);
    EXPECT_EQ(scenes->getZhenXing(), grid);
    scenes->setZhenXing(grid);
    EXPECT_EQ(scenes->getZhenXing()[2][1], 6);

    int* stars = new int[3]{1, 2, 3};
    scenes->setStarNum(stars);
    EXPECT_EQ(scenes->getStarNum(), stars);
    int** goals = new int* [4] {
        new int[2]{1, 5}, new int[2]{0, 0}, new int[2]{0, 0}, new int[2] {
            0, 0
        }
    };
    scenes->setTaskData(goals);
    EXPECT_EQ(scenes->getTaskData(), goals);
    scenes->release();
}

} // namespace
