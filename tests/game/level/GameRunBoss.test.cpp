/*
 * Plays boss levels from feeding the hero to the end of the level, and the offer to weaken the
 * boss before the fight. Removed pieces become bullets, a timer fires them one by one, and a shot
 * in flight holds back both the win and the loss. Most tests build a small board with bossBoard,
 * while one loads the real level file and follows the opening from the entrance to the offer's
 * close button.
 */
#include "tests/game/level/LevelEndFixture.h"

#include "game/data/GameData.h"
#include "game/data/readJson.h"
#include "game/level/Boss.h"
#include "game/level/Hero.h"

// A hand-drawn board as a boss level: the boss, the hero and his firing, as the boss screen sets them.
class GameRunBossTest : public LevelEndFixture {
protected:
    // Registers the animation files before the hero and the boss are created. The goal count is 0,
    // so beating the boss is what is left to win by, and the maximum is set before the current hit
    // points.
    void bossBoard(int hp, int moves) {
        auto& cache = engine::AnimationCache::getInstance();
        cache.registerFiles("publish/hero0.png", "publish/hero0.plist", "publish/hero.ExportJson");
        cache.registerFiles("", "", "publish/boss.ExportJson");
        board({"01230", "12301", "23012", "30123"});
        run->board().isBoss = true;
        run->board().taskCount = 0;
        run->board().stepLeft = moves;
        run->hero = Hero::create();
        run->addChild(run->hero, 2);
        run->boss = Boss::create();
        run->addChild(run->boss, 3);
        run->boss->setMaxHp(Boss::FULL_HP);
        run->boss->setHp(hp);
        run->boss->setState(Boss::IDLE);
        // One call every 0.3 s, so bullets leave one after another and not all at once.
        run->schedule([this](float dt) { run->heroToAttBossUpdate(dt); }, 0.3f, "fire");
        live();
    }
    // The shot is a child of the level while it flies, so finding its tag is enough to know that
    // one is on its way.
    bool shotInFlight() const { return run->getChildByTag(LayoutTags::LevelScene::HERO_SHOT) != nullptr; }
};

TEST_F(GameRunBossTest, RemovedPiecesFeedTheHeroAndTheLevelIsWonOnlyOnceTheLastShotHasLanded) {
    bossBoard(2, 20);
    // Three pieces give three bullets against a boss of two hit points, so one shot is still due
    // after the boss is dead.
    run->board().clearSushis({at(0, 0), at(0, 1), at(0, 2)});
    seconds(0.5f);
    // After half a second the timer has run once, so a bullet may already have left the hero.
    // Counting the flying shot keeps the sum at 3.
    EXPECT_EQ(run->hero->getBulletNum() + (shotInFlight() ? 1 : 0), 3);
    bool sawDeadBossWithShotInFlight = false;
    // Steps frame by frame, up to five seconds at 60 frames, to catch the short time in which the
    // boss is at 0 and the level still goes on.
    for (int i = 0; i < 5 * 60 && !run->isLevelOver; ++i) {
        frames(1);
        if (run->boss->getHp() == 0 && !run->isLevelOver) {
            EXPECT_TRUE(run->isHeroStillShooting());
            sawDeadBossWithShotInFlight = sawDeadBossWithShotInFlight || shotInFlight();
        }
    }
    EXPECT_TRUE(sawDeadBossWithShotInFlight);
    EXPECT_TRUE(run->isLevelOver);
    EXPECT_FALSE(shotInFlight());
    EXPECT_EQ(run->hero->getBulletNum(), 0);
    EXPECT_EQ(effectCount(18), 3); // every shot landed before the end
    EXPECT_EQ(effectCount(10), 1);
}

TEST_F(GameRunBossTest, RunningOutOfMovesWhileAShotFliesPostponesTheLoss) {
    // No moves are left from the start, so the one bullet is all that stands between the level and
    // its loss.
    bossBoard(100, 0);
    run->hero->setBulletNum(1);
    int framesInFlight = 0;
    for (int i = 0; i < 2 * 60 && !run->isLevelOver; ++i) {
        frames(1);
        if (shotInFlight()) {
            ++framesInFlight;
            EXPECT_FALSE(run->isLevelOver);
        }
    }
    // About half a second of flight at 60 frames per second. Without this lower bound the test
    // would pass even if no shot was ever seen.
    EXPECT_GE(framesInFlight, 29);
    EXPECT_TRUE(run->isLevelOver);
    // The shot still counts: it lands and takes the boss from 100 to 99 before the level is lost.
    EXPECT_EQ(run->boss->getHp(), 99);
    EXPECT_EQ(effectCount(16), 1);
}

TEST_F(GameRunBossTest, ABossLevelPresentsItsBossThenItsOfferWhoseCloseButtonStartsPlay) {
    readJson::readandCreat("data.json");
    // Set before the scene is created, so the level that opens is this one.
    GameRun::curlev = 14;
    engine::Director::getInstance()->runWithScene(GameRun::createScene());
    GameRun* level = GameRun::gameRun;
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->boss, nullptr);
    ASSERT_NE(level->hero, nullptr);
    EXPECT_FALSE(level->boss->isVisible());
    EXPECT_EQ(level->boss->getHp(), 160);
    // The two waits add up to 3.5 s, so 3.6 s falls just after the boss appears, while it is still
    // entering.
    seconds(3.6f); // the pieces drop 2.5 s after the blocks, the boss enters 1.0 s after that
    EXPECT_TRUE(level->boss->isVisible());
    EXPECT_EQ(level->boss->getState(), Boss::ENTRANCE);
    seconds(1.3f);
    EXPECT_EQ(level->boss->getPosition(), Boss::restingPlace());
    engine::Node* offer = level->getChildByTag(LayoutTags::LevelScene::BOSS_OFFER);
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(level->board().isReady);
    frames(30);
    press(offer, LayoutTags::BossOffer::HP_60); // no diamonds: the offer stays
    EXPECT_FALSE(level->board().isReady);
    press(offer, LayoutTags::BossOffer::FIGHT);
    EXPECT_TRUE(level->board().isReady);
    seconds(1.0f);
    EXPECT_EQ(level->getChildByTag(LayoutTags::LevelScene::BOSS_OFFER), nullptr);
    EXPECT_EQ(level->boss->getHp(), 160);
}

TEST_F(GameRunBossTest, EachWeakeningChoiceIsPaidBeforeItWeakensTheBossAndAShortPriceLeavesTheOfferUp) {
    // The amounts are what the player owns before the tap and what must be left after it.
    struct Case {
        int button, diamonds, apples;
        int hp, diamondsLeft, applesLeft; // hp 160: the offer stays up, nothing paid
    };
    const Case cases[] = {
        {LayoutTags::BossOffer::HP_30, 0, 0, 48, 0, 0},       // the purchase, granted at once
        {LayoutTags::BossOffer::HP_60, 10, 0, 96, 0, 0},      // exactly its 10 diamonds
        {LayoutTags::BossOffer::HP_60, 9, 400, 160, 9, 400},  // one diamond short
        {LayoutTags::BossOffer::HP_80, 0, 350, 128, 0, 0},    // exactly its 350 apples
        {LayoutTags::BossOffer::HP_80, 50, 349, 160, 50, 349} // one apple short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " with " << c.diamonds << " diamonds, "
                                        << c.apples << " apples");
        GameData* data = GameData::getInstance();
        // The save functions add to the balance, so the difference brings it to the amount wanted:
        // with 9 owned and 0 wanted, -9 is added.
        data->saveZuanShiNum(c.diamonds - data->getZuanShiNum());
        data->saveAppleNum(c.apples - data->getAppleNum());
        bossBoard(160, 20);
        // Input is off behind the offer, so finding it on at the end shows that the paid choice
        // started play.
        run->board().isReady = false;
        addPanel();
        run->targetBossView(0);
        frames(30);
        engine::Node* offer = run->getChildByTag(LayoutTags::LevelScene::BOSS_OFFER);
        ASSERT_NE(offer, nullptr);
        press(offer, c.button);
        press(offer, c.button); // a second tap while it shrinks away pays nothing more
        seconds(1.0f);
        EXPECT_EQ(run->boss->getHp(), c.hp);
        EXPECT_EQ(data->getZuanShiNum(), c.diamondsLeft);
        EXPECT_EQ(data->getAppleNum(), c.applesLeft);
        // An unchanged 160 means the price was refused; then the offer must still be there and
        // input still off.
        const bool weakened = c.hp < 160;
        EXPECT_EQ(run->board().isReady, weakened);
        EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::BOSS_OFFER) == nullptr, weakened);
    }
}

TEST_F(GameRunBossTest, ABossLevelWithoutItsBossStillTakesInputAfterItsOpening) {
    // bossBoard is not used here, so the level is marked as a boss level but no boss is made. With
    // nobody to enter and no offer to close, showBoss itself has to turn input on.
    board({"0123", "1230", "2301"});
    run->board().isBoss = true;
    run->board().isReady = false;
    run->showBoss(0);
    EXPECT_TRUE(run->board().isReady);
}
