#include "tests/game/board/BoardFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

class GameRunScreenTest : public BoardFixture {};

TEST_F(GameRunScreenTest, TheLevelScreenShowsTheLevelNumberOverTheBackground) {
    const struct {
        int level;
        int labelTag;
    } cases[] = {{4, 1010}, {14, 1675}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameRun::curlev = c.level;
        GameRun* run = standaloneLevel();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->rootLayout, nullptr);
        EXPECT_EQ(run->rootLayout->getParent(), run);
        EXPECT_EQ(run->rootLayout->getLocalZOrder(), 2);
        auto* label = dynamic_cast<engine::Text*>(run->rootLayout->getChildByTag(c.labelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(c.level + 1));
        bool background = false;
        for (engine::Node* child : run->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getFile() == "background.png") {
                background = child->getLocalZOrder() == -2 && child->getPosition() == engine::Vec2(0, 960) &&
                             child->getAnchorPoint() == engine::Vec2(0, 1);
            }
        }
        EXPECT_TRUE(background);
    }
}
