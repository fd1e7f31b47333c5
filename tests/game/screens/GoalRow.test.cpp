/*
 * Checks the row of goals in the dialog shown before a level, by flattening its children into
 * strings and comparing them with the expected list. An ordinary level gives a heading followed by
 * icon and count pairs, a boss level a single sentence.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/GoalRow.h"

class GoalRowTest : public ScreensFixture {
protected:
    // The row's words and, for each icon, "icon", left to right.
    static std::vector<std::string> read(engine::Node* row) {
        // Relies on the children being stored in display order; pieces that are neither text nor
        // sprite are left out.
        std::vector<std::string> seen;
        for (engine::Node* piece : row->getChildren()) {
            if (auto* text = dynamic_cast<engine::Text*>(piece)) {
                seen.push_back(text->getString());
            } else if (dynamic_cast<engine::Sprite*>(piece)) {
                seen.push_back("icon");
            }
        }
        return seen;
    }
};

TEST_F(GoalRowTest, ThePreLevelDialogShowsTheLevelsGoalsOrItsBoss) {
    data->saveLevelOpen(14);
    launch();
    engine::Director::getInstance()->replaceScene(GameSelect::createScene());
    frames(2);
    GameSelect* map = runningLayer<GameSelect>();
    ASSERT_NE(map, nullptr);
    struct Case {
        int level;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {0, {"Goals", "icon", "x 10", "icon", "x 10"}},
        {14, {"Defeat the boss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + 1);
        // The argument of initTwoView is 0 for both cases, so the level has to come from curlev,
        // set beforehand.
        GameRun::curlev = c.level;
        map->initTwoView(0);
        ASSERT_NE(map->twoView, nullptr);
        engine::Node* row = map->twoView->getChildByTag(GoalRow::TAG);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(read(row), c.row);
        // The old dialog must be gone before the next case builds its own.
        map->removeTwoView(0);
        frames(20);
    }
}
