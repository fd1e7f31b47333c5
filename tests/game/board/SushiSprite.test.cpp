/*
 * Checks the pieces that lie on the board: their type, hit counter, animation movement and
 * multiplier badge. Each test gets a piece through pieceOf, which sets Board's static colour list
 * before calling create. State and counter together decide which movement plays, so most tests
 * change one of them and read the movement index back. Only the landing test needs a running
 * scene, because there the change back to idle comes with time.
 */
#include "tests/game/board/BoardFixture.h"

#include "engine/scene/LabelAtlas.h"

class SushiSpriteTest : public BoardFixture {
protected:
    // A piece of type, made the way the board makes one: drawn from the level's colours.
    SushiSprite* pieceOf(SuShiIconType type) {
        Board::m_colorType = 1;
        // With a single colour in the list, the draw can only give this type. Both fields are
        // static, so they are set again for every piece.
        Board::colorTypeArray[0] = type;
        SushiSprite* piece = SushiSprite::create(0, 0);
        EXPECT_NE(piece, nullptr);
        return piece;
    }
    static int movement(SushiSprite* piece) { return piece->getAnim()->getCurrentMovementIndex(); }
    static engine::Node* badge(SushiSprite* piece) { return piece->getChildByTag(SushiSprite::BADGE_TAG); }
    static std::string badgeText(SushiSprite* piece) {
        // A missing or differently typed label gives a text that matches no expected one, so the
        // test fails with a readable message. The badge itself must exist.
        auto* label = dynamic_cast<engine::LabelAtlas*>(badge(piece)->getChildByTag(0));
        return label ? label->getString() : "<no label>";
    }
};

TEST_F(SushiSpriteTest, ANewPieceTakesItsTypeFromTheLevelsColoursWithThatTypesCounter) {
    const struct {
        SuShiIconType type;
        int counter;
    } cases[] = {{COLOR_1, 1}, {COLOR_5, 1}, {RAINBOW, 1}, {THREE_HIT, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SushiSprite* piece = pieceOf(c.type);
        EXPECT_EQ(piece->getSuShiIconTypeId(), c.type);
        EXPECT_EQ(piece->getRCount(), c.counter);
        EXPECT_EQ(piece->getMultiple(), 1);
        EXPECT_EQ(piece->getContentSize(), engine::Size(58, 58));
        EXPECT_EQ(piece->getAnim()->getPosition(), engine::Vec2(29, 29));
    }
}

TEST_F(SushiSpriteTest, StateSelectsTheTypesIdleOrLandedMovement) {
    for (SuShiIconType type : {COLOR_1, COLOR_3, RAINBOW, BOMB}) {
        SCOPED_TRACE(type);
        SushiSprite* piece = pieceOf(type);
        EXPECT_EQ(movement(piece), type * 3);
        piece->setState(1);
        // Movements are laid out in threes per type, idle first and landed next: COLOR_4, whose
        // value is 3, uses 9 and 10.
        EXPECT_EQ(movement(piece), type * 3 + 1);
    }
}

TEST_F(SushiSpriteTest, AThreeHitPieceShowsItsCounterAndLandingDoesNotChangeIt) {
    SushiSprite* piece = pieceOf(THREE_HIT);
    EXPECT_EQ(movement(piece), 21);
    piece->setState(1);
    EXPECT_EQ(movement(piece), 21);
    for (int counter = 2; counter >= 0; --counter) {
        SCOPED_TRACE(counter);
        // Cleared each time so that every hit has to mark the piece again, not just the first.
        piece->setIsNeedRemove(false);
        piece->removeCount();
        EXPECT_EQ(piece->getRCount(), counter);
        EXPECT_TRUE(piece->getIsNeedRemove());
        // Each hit moves one image on: counters 2, 1 and 0 give movements 22, 23 and 24.
        EXPECT_EQ(movement(piece), 21 + 3 - counter);
        piece->setState(1);
        EXPECT_EQ(movement(piece), 21 + 3 - counter);
    }
    // Worn out, it stays at 0 and keeps the last image.
    piece->removeCount();
    EXPECT_EQ(piece->getRCount(), 0);
    EXPECT_EQ(movement(piece), 24);
}

TEST_F(SushiSpriteTest, AnOrdinaryPieceIsMarkedWhenItsOneHitIsTaken) {
    SushiSprite* piece = pieceOf(COLOR_2);
    piece->removeCount();
    EXPECT_EQ(piece->getRCount(), 0);
    EXPECT_TRUE(piece->getIsNeedRemove());
}

TEST_F(SushiSpriteTest, ALandedPieceGoesBackToIdleAfterOneRoundOfItsLanding) {
    engine::Scene* scene = engine::Scene::create();
    SushiSprite* piece = pieceOf(COLOR_4);
    // The piece must be in the running scene for frames to advance its animation.
    scene->addChild(piece);
    engine::Director::getInstance()->runWithScene(scene);
    frames(1);
    piece->setState(1);
    EXPECT_EQ(movement(piece), 3 * 3 + 1);
    frames(21); // the landing movement lasts 0.36 s
    EXPECT_EQ(piece->getState(), 1);
    // The checks on both sides of this frame bracket the end of the landing. At 60 frames a
    // second, 21 frames are 0.35 s and 22 are about 0.367 s.
    frames(1);
    EXPECT_EQ(piece->getState(), 0);
    EXPECT_EQ(movement(piece), 3 * 3);
    // An idle round does not restart anything.
    frames(150);
    EXPECT_EQ(piece->getState(), 0);
    EXPECT_EQ(movement(piece), 3 * 3);
}

TEST_F(SushiSpriteTest, TheBadgeShowsOnlyAMultiplierAboveOne) {
    SushiSprite* piece = pieceOf(COLOR_1);
    ASSERT_NE(badge(piece), nullptr);
    // Anchored at its bottom right corner, the badge keeps its right edge at x = 32 and grows
    // leftwards.
    EXPECT_EQ(badge(piece)->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(badge(piece)->getPosition(), engine::Vec2(32, 0));
    EXPECT_FALSE(badge(piece)->isVisible());

    // The amounts add up on one piece starting from 1: 1 + 1 = 2, 2 + 3 = 5, 5 - 4 = 1, and so on
    // down to -2 and back to 2.
    const struct {
        int add;
        int multiple;
        bool shown;
    } steps[] = {{1, 2, true}, {3, 5, true}, {-4, 1, false}, {-1, 0, false}, {-2, -2, false}, {4, 2, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.multiple);
        piece->addMultiple(step.add);
        EXPECT_EQ(piece->getMultiple(), step.multiple);
        EXPECT_EQ(badge(piece)->isVisible(), step.shown);
        // The text follows the multiplier even while the badge is hidden, as with ":-2".
        EXPECT_EQ(badgeText(piece), ":" + std::to_string(step.multiple));
    }
}
