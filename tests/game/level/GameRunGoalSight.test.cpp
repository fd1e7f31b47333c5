#include "tests/game/level/LevelPlayFixture.h"

#include "engine/scene/LabelAtlas.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutTags.h"

class GameRunGoalSightTest : public LevelPlayFixture {
protected:
    template <class T> T* goalNode(GameRun* level, int tag) {
        return dynamic_cast<T*>(level->rootLayout->getChildByTag(tag));
    }
    // The left and right edges of a node's picture on the panel.
    static std::pair<float, float> span(engine::Node* node) {
        const float w = node->getContentSize().width * node->getScale();
        const float left = node->getPositionX() - node->getAnchorPoint().x * w;
        return {left, left + w};
    }
};

TEST_F(GameRunGoalSightTest, EachCountShowsItsTargetBesideItAndATickOnceMet) {
    // Four goals, the most a level has, with two-digit targets: the widest the panel must hold.
    GameRun* level = readyLevel(6, 6, 4, {{1, 30}, {2, 25}, {3, 12}, {4, 10}});
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->board().taskCount, 4);
    const char* targets[] = {"/30", "/25", "/12", "/10"};
    float rightOfLast = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* count = goalNode<engine::LabelAtlas>(level, LayoutTags::LevelScene::goalCount(i));
        auto* target = goalNode<engine::Text>(level, LayoutTags::LevelScene::goalTarget(i));
        engine::Node* tick = level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalTick(i));
        ASSERT_NE(count, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(count->getString(), "0");
        EXPECT_EQ(target->getString(), targets[i]);
        EXPECT_FALSE(tick->isVisible());
        // "0/30" reads as one: the target right after the count, the pair under its icon and clear
        // of its neighbours'.
        const auto [countLeft, countRight] = span(count);
        const auto [targetLeft, targetRight] = span(target);
        EXPECT_NEAR(targetLeft, countRight, 1.0f);
        EXPECT_NEAR((countLeft + targetRight) / 2, level->goalIconPosition(i).x, 1.0f);
        EXPECT_GT(countLeft, rightOfLast);
        rightOfLast = targetRight;
    }

    level->addIconNum(9, 3);
    EXPECT_EQ(goalNode<engine::LabelAtlas>(level, LayoutTags::LevelScene::goalCount(3))->getString(), "9");
    EXPECT_FALSE(level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalTick(3))->isVisible());
    level->addIconNum(5, 3); // past the target: the count stops there
    EXPECT_EQ(goalNode<engine::LabelAtlas>(level, LayoutTags::LevelScene::goalCount(3))->getString(), "10");
    EXPECT_TRUE(level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalTick(3))->isVisible());
    EXPECT_FALSE(level->rootLayout->getChildByTag(LayoutTags::LevelScene::goalTick(2))->isVisible());
}
