/*
 * Checks the failed screen: retrying for a life, leaving for the map, and buying a life when none
 * is left. The fixture starts a level, puts the failed screen on the overlay scene that this level
 * provides and pushes it, so the level's scene stays beneath it on the stack. The tests press
 * buttons by tag, give the scene change time to finish, and then read the saved lives and the
 * running scene.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "game/level/GameRun.h"
#include "game/screens/FailView.h"
#include "game/screens/ShopTiLi.h"

class FailViewTest : public ScreensFixture {
protected:
    // The failed screen over a running level, as the declined offer leaves it.
    FailView* openOverLevel(int lives) {
        launch();
        data->setLifeNum(lives);
        engine::Director::getInstance()->replaceScene(GameRun::createScene());
        frames(2);
        level = GameRun::gameRun;
        engine::Scene* overlay = level->getTwoScene();
        FailView* failed = FailView::create();
        overlay->addChild(failed);
        engine::Director::getInstance()->pushScene(overlay);
        seconds(0.5f);
        return failed;
    }
    // The level beneath the overlay. After a retry the tests only compare this pointer with the
    // running level and do not follow it, since the scene change may have freed the object.
    GameRun* level = nullptr;
};

TEST_F(FailViewTest, RetryWithALifeSpendsItAndStartsTheLevelAgain) {
    GameRun::curlev = 2;
    FailView* failed = openOverLevel(1);
    // Levels are counted from 0 in the code and from 1 on screen, so index 2 reads as 3.
    EXPECT_EQ(text(failed->rootLayout, LayoutTags::Lose::LEVEL), "3");
    EXPECT_EQ(text(failed->rootLayout, LayoutTags::Lose::LIVES), "1");
    press(failed->rootLayout, LayoutTags::Lose::RETRY);
    EXPECT_EQ(data->getLifeNum(), 0);
    seconds(1.0f);
    ASSERT_NE(runningLayer<GameRun>(), nullptr);
    EXPECT_NE(runningLayer<GameRun>(), level);
    EXPECT_EQ(GameRun::curlev, 2);
    // Both the overlay and the failed level's scene must be gone, or the new level would run on
    // top of them.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(FailViewTest, RetryWithNoLifeTakesNothingAndLeavesTheScreenUp) {
    FailView* failed = openOverLevel(0);
    data->saveLifeTime(now); // a life is due only in 600 s
    press(failed->rootLayout, LayoutTags::Lose::RETRY);
    seconds(1.0f);
    EXPECT_EQ(data->getLifeNum(), 0);
    EXPECT_EQ(running(), failed->getScene());
}

TEST_F(FailViewTest, TheMapButtonLeavesForTheMapWithoutTakingALife) {
    FailView* failed = openOverLevel(3);
    press(failed->rootLayout, LayoutTags::Lose::MAP);
    seconds(1.0f);
    EXPECT_NE(runningLayer<GameSelect>(), nullptr);
    EXPECT_EQ(data->getLifeNum(), 3);
    // This flag sends the map on to the next level after a win, so leaving a failed level must not
    // set it.
    EXPECT_FALSE(GameSelect::isNext);
}

TEST_F(FailViewTest, WithNoLifeRetryOpensTheLifeShopWhoseLifeShowsAtOnceAndThenRetryWorks) {
    FailView* failed = openOverLevel(0);
    data->saveLifeTime(now); // a life is due only in 600 s
    // Exactly the price of one life: the purchase takes this count from 3 to 0.
    data->saveZuanShiNum(3);
    press(failed->rootLayout, LayoutTags::Lose::RETRY);
    seconds(0.5f);
    ShopTiLi* shop = nullptr;
    for (engine::Node* child : failed->getChildren()) {
        shop = shop ? shop : dynamic_cast<ShopTiLi*>(child);
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10);
    EXPECT_EQ(data->getLifeNum(), 0);
    press(shop->getLayout(), LayoutTags::LifeShop::ONE_LIFE);
    EXPECT_EQ(data->getLifeNum(), 1);
    EXPECT_EQ(data->getZuanShiNum(), 0);
    // The shop is still open here, so the failed screen behind it has to refresh its own count of
    // lives.
    frames(1);
    EXPECT_EQ(text(failed->rootLayout, LayoutTags::Lose::LIVES), "1");
    press(shop->getLayout(), LayoutTags::Shop::CLOSE);
    seconds(1.0f);
    press(failed->rootLayout, LayoutTags::Lose::RETRY);
    seconds(1.0f);
    EXPECT_EQ(data->getLifeNum(), 0);
    EXPECT_NE(runningLayer<GameRun>(), level);
}
