/*
 * Drives the boss by itself, and once together with the hero, to check how hit points set its
 * stage, how stage and state choose the movement it plays, and when it returns to idle. The first
 * two tests set hit points and states directly and need no running scene. The last puts both nodes
 * in a scene and lets time pass, since their return to idle depends on a movement ending.
 */
#include "tests/game/GameFixture.h"

#include "engine/anim/AnimationCache.h"
#include "game/level/Boss.h"
#include "game/level/Hero.h"

class BossTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& cache = engine::AnimationCache::getInstance();
        cache.registerFiles("publish/hero0.png", "publish/hero0.plist", "publish/hero.ExportJson");
        cache.registerFiles("", "", "publish/boss.ExportJson");
    }
    // The movement the boss's animation plays.
    static int movement(const Boss* boss) {
        // The animation is found by its type among the children. With none there the result is -1,
        // which matches no expected movement, so the test fails without a crash.
        for (engine::Node* child : boss->getChildren()) {
            if (auto* anim = dynamic_cast<engine::Animation*>(child)) {
                return anim->getCurrentMovementIndex();
            }
        }
        return -1;
    }
};

TEST_F(BossTest, TheBossChangesItsStageAndLookAsItsHitPointsFall) {
    struct Case {
        int hp;
        int stage;
        int idle;
        int hit;
    };
    // The values stand in pairs on both sides of a change: 129 is stage 0 and 128, 80 percent of
    // 160, is stage 1; the others fall at 96 and 48, or 60 and 30 percent. Stages 0 and 1 share
    // their movements, so only the stage number tells them apart.
    const Case cases[] = {{160, 0, 0, 1}, {129, 0, 0, 1}, {128, 1, 0, 1}, {97, 1, 0, 1},
                          {96, 2, 2, 3},  {49, 2, 2, 3},  {48, 3, 4, 5},  {0, 3, 4, 5}};
    Boss* boss = Boss::create();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getState(), Boss::ENTRANCE);
    EXPECT_EQ(movement(boss), 6);
    boss->setMaxHp(Boss::FULL_HP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        boss->setHp(c.hp);
        boss->setState(Boss::IDLE);
        EXPECT_EQ(boss->getHurtType(), c.stage);
        EXPECT_EQ(movement(boss), c.idle);
        boss->setState(Boss::HIT);
        EXPECT_EQ(movement(boss), c.hit);
    }
}

TEST_F(BossTest, HitsWearTheBossDownToNothingAndTheOfferWeakensIt) {
    Boss* boss = Boss::create();
    boss->setMaxHp(Boss::FULL_HP);
    boss->setHp(Boss::FULL_HP);
    // One hit more than the 160 hit points, so the last one lands on a boss at zero and must not
    // take it below.
    for (int i = 0; i < 161; ++i) {
        boss->subBossHp(1);
    }
    EXPECT_EQ(boss->getHp(), 0);
    // The boss starts at 0 from the hits above, so the offer sets the hit points and does not
    // subtract. The unknown type 7 gives the full 160.
    const struct {
        int type;
        int hp;
        int stage;
    } offers[] = {{3, 48, 3}, {2, 96, 2}, {1, 128, 1}, {0, 160, 0}, {7, 160, 0}};
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.type);
        boss->setHurtTypeHp(offer.type);
        EXPECT_EQ(boss->getHp(), offer.hp);
        EXPECT_EQ(boss->getHurtType(), offer.stage);
        EXPECT_EQ(boss->getState(), Boss::IDLE);
    }
}

TEST_F(BossTest, TheBossAndTheHeroGoBackToIdleWhenTheirMovementEnds) {
    Boss* boss = Boss::create();
    Hero* hero = Hero::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(boss);
    scene->addChild(hero);
    engine::Director::getInstance()->runWithScene(scene);
    boss->setMaxHp(Boss::FULL_HP);
    boss->setHp(Boss::FULL_HP);
    boss->setState(Boss::ENTRANCE);
    seconds(1.2f);
    EXPECT_EQ(boss->getState(), Boss::IDLE);
    EXPECT_EQ(boss->getPosition(), Boss::restingPlace());
    boss->setState(Boss::HIT);
    hero->setState(Hero::FIRING);
    seconds(0.5f);
    EXPECT_EQ(boss->getState(), Boss::IDLE);
    EXPECT_EQ(hero->getState(), Hero::IDLE);
}
