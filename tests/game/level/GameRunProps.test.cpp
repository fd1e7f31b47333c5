/*
 * Plays the five panel props, the bomb piece and the bomb booster on small drawn boards. A test
 * builds its level with propBoard, sets the saved stock with own and presses the panel button; the
 * press takes one prop from the stock and arms it, and the next touch on a piece uses it up. Prop
 * 3 acts on the press itself, and a press with no stock opens an offer instead. While a prop is
 * armed the other buttons are locked, so the tests also check that they come free again after use.
 */
#include "tests/game/level/LevelEndFixture.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/screens/ShopBuyView.h"

// Props on hand-drawn boards with the panel of a normal level; the prop effect animation is the
// level's own, added as set-up adds it.
class GameRunPropsTest : public LevelEndFixture {
protected:
    // The panel has to exist before initButton can wire its buttons, and the effect's files have
    // to be registered before the animation is created by name. The level starts to run last, when
    // everything it may touch is in place.
    PictureRun* propBoard(const std::vector<std::string>& pieces) {
        board(pieces);
        addPanel();
        run->initButton();
        engine::AnimationCache::getInstance().registerFiles("jineng3/jineng30.png", "jineng3/jineng30.plist",
                                                            "jineng3/jineng3.ExportJson");
        run->propEffect = engine::Animation::create("jineng3");
        run->addChild(run->propEffect, 10);
        live();
        return run;
    }
    void own(int prop, int n) {
        GameData* data = GameData::getInstance();
        // savePropNum takes a change, not a total: with 10 in stock, own(0, 0) saves -10.
        data->savePropNum(prop, n - data->getPropNum(prop));
    }
    int owned(int prop) const { return GameData::getInstance()->getPropNum(prop); }
    engine::Widget* propButton(int prop) const {
        return dynamic_cast<engine::Widget*>(
            run->rootLayout->getChildByTag(LayoutTags::LevelPanel::propButton(prop)));
    }
    // Presses the prop's panel button as a player does.
    void pressProp(int prop) {
        // A missing button ends this helper only; the test that called it runs on.
        engine::Node* button = propButton(prop);
        ASSERT_NE(button, nullptr);
        tap(run->rootLayout->convertToWorldSpace(button->getPosition()));
    }
    void touchPiece(int r, int c) { tap(cell(r, c)); }
};

// The first string is the top row, so row 0 is "30123". Each row is the one above moved by one
// place, so no three neighbours in a line match and the board stays still until a test acts. Each
// of the four types appears five times.
const std::vector<std::string> MIXED = {"01230", "12301", "23012", "30123"};

TEST_F(GameRunPropsTest, ArmingAnArmedPropAgainTakesNothingAndLocksTheOtherButtons) {
    propBoard(MIXED);
    // Prop 3 is left out because it acts at once and never stays armed.
    for (int prop : {0, 1, 2, 4}) {
        SCOPED_TRACE(prop);
        // The turn before left its prop armed, which would keep this turn's button locked.
        // Clearing the flags and setting the buttons again lets the next press through.
        run->propOn[0] = run->propOn[1] = run->propOn[2] = run->propOn[4] = false;
        run->setPropBtn(run->rootLayout);
        own(prop, 2);
        pressProp(prop);
        pressProp(prop);
        EXPECT_TRUE(run->propOn[prop]);
        // Two presses with 2 in stock leave 1: the first takes a prop, the second finds it armed
        // and takes nothing.
        EXPECT_EQ(owned(prop), 1);
        for (int other = 0; other < 5; ++other) {
            EXPECT_EQ(propButton(other)->isTouchEnabled(), other == prop) << other;
            EXPECT_EQ(propButton(other)->isBright(), other == prop) << other;
        }
    }
}

TEST_F(GameRunPropsTest, APropWithNoneLeftOpensItsOfferWhoseBuyButtonGrantsItsPackAndClosesIt) {
    propBoard(MIXED);
    const int packs[5] = {10, 8, 6, 6, 8};
    for (int prop = 0; prop < 5; ++prop) {
        SCOPED_TRACE(prop);
        own(prop, 0);
        pressProp(prop);
        auto* offer = dynamic_cast<ShopBuyView*>(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER));
        ASSERT_NE(offer, nullptr);
        // Offer kinds 3 to 7 stand for props 0 to 4; prop 2, for example, opens kind 5.
        EXPECT_EQ(offer->getKind(), 3 + prop);
        EXPECT_FALSE(run->propOn[prop]);
        EXPECT_EQ(owned(prop), 0);
        frames(30); // the offer pops in
        press(offer, LayoutTags::Offer::BUY);
        press(offer, LayoutTags::Offer::BUY); // the pack is granted once
        // A second grant would show here as 20 instead of 10 for prop 0.
        EXPECT_EQ(owned(prop), packs[prop]);
        frames(1);
        EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER), nullptr);
        auto* label = dynamic_cast<engine::Text*>(
            run->rootLayout->getChildByTag(LayoutTags::LevelPanel::propLabel(prop)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(packs[prop]));
    }
    // Turned down, the offer only closes.
    own(0, 0);
    pressProp(0);
    auto* offer = dynamic_cast<ShopBuyView*>(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER));
    ASSERT_NE(offer, nullptr);
    frames(30);
    press(offer, LayoutTags::Offer::CLOSE);
    frames(1);
    EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER), nullptr);
    EXPECT_EQ(owned(0), 0);
}

TEST_F(GameRunPropsTest, AGrantClosesTheOfferOnTheNextFrameAndTheLabelShowsTheNewCount) {
    propBoard(MIXED);
    own(2, 0);
    pressProp(2);
    ASSERT_NE(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER), nullptr);
    own(2, 6); // what the purchase grants
    GameRun::refreshData();
    // The offer is closed and the label redrawn in the course of the next frame, so one has to
    // pass before either is checked.
    frames(1);
    EXPECT_EQ(run->getChildByTag(LayoutTags::LevelScene::PROP_OFFER), nullptr);
    auto* label =
        dynamic_cast<engine::Text*>(run->rootLayout->getChildByTag(LayoutTags::LevelPanel::propLabel(2)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "6");
}

TEST_F(GameRunPropsTest, TheSpoonTheMagicStickAndTheRainbowBlockActOnTheTouchedPiece) {
    struct Case {
        const char* name;
        int prop;
        // The expected board, top row first, with x on each piece marked for removal.
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {"spoon takes the piece", 0, {"01230", "12301", "23012", "30x23"}},
        {"magic stick takes its type", 2, {"0x230", "x230x", "230x2", "30x23"}},
        {"magic stick on a bomb takes every bomb", 2, {"0x230", "x230x", "230x2", "30x23"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        // The case's name picks the board: the one that mentions a bomb gets MIXED with each 1
        // replaced by a bomb, 6. Renaming that case would change what it tests.
        const bool bombs = std::string(c.name).find("bomb") != std::string::npos;
        propBoard(bombs ? std::vector<std::string>{"06230", "62306", "23062", "30623"} : MIXED);
        own(c.prop, 1);
        pressProp(c.prop);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Cell (0, 2) holds a 1, or a bomb on the bomb board. The spoon marks that piece alone;
        // the magic stick marks the five of its type.
        dispatcher->queueTouch(engine::TouchPhase::Began, cell(0, 2));
        run->unscheduleUpdate(); // the marks are read before the removal pass takes them
        frames(1);
        std::vector<std::string> marks = picture(true);
        if (bombs) {
            // Bombs go back to 1 so that both boards can be compared with the same kind of
            // picture; a bomb left unmarked would show as 1 where x is expected.
            for (std::string& line : marks) {
                for (char& ch : line) {
                    ch = ch == '6' ? '1' : ch;
                }
            }
        }
        EXPECT_EQ(marks, c.marks);
        EXPECT_FALSE(run->propOn[c.prop]);
        EXPECT_EQ(run->board().firstSushi, nullptr); // the touch swaps nothing
        EXPECT_EQ(owned(c.prop), 0);
        // The lock that arming put on the other buttons is gone once the prop is used.
        EXPECT_TRUE(propButton(3)->isTouchEnabled());
    }

    engine::Director::getInstance()->reset();
    propBoard(MIXED);
    own(4, 1);
    pressProp(4);
    touchPiece(1, 1);
    EXPECT_EQ(at(1, 1)->getSuShiIconTypeId(), RAINBOW);
    EXPECT_EQ(at(1, 1)->getMultiple(), 1);
    EXPECT_FALSE(run->propOn[4]);
}

TEST_F(GameRunPropsTest, TheEatBeanManCrossesTheTopRowInThreeSecondsEatingOnePieceAtATime) {
    propBoard({"01230", "12301", "23012", "30123"});
    own(1, 1);
    pressProp(1);
    const engine::Vec2 touched = cell(3, 3);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->queueTouch(engine::TouchPhase::Began, touched);
    // A queued touch is delivered when a frame runs, so the press takes effect here, before the
    // release is queued.
    frames(1);
    dispatcher->queueTouch(engine::TouchPhase::Ended, touched);
    EXPECT_TRUE(run->isEatBeanRun);
    EXPECT_EQ(run->eatBeanRow, 3);
    EXPECT_FLOAT_EQ(run->propEffect->getPositionY(), touched.y + 30);
    // These pointers are kept for comparison and never read through, so that a piece seen
    // shrinking over several frames is counted once.
    std::vector<const SushiSprite*> eaten;
    int frame = 0;
    // The limit of four seconds at 60 frames each ends the loop if the crossing never finishes.
    for (; run->isEatBeanRun && frame < 4 * 60; ++frame) {
        frames(1);
        int shrinking = 0;
        for (int c = 0; c < cols; ++c) {
            const SushiSprite* piece = at(3, c);
            if (piece && piece->getIsNeedRemove()) {
                ++shrinking;
                if (std::find(eaten.begin(), eaten.end(), piece) == eaten.end()) {
                    // The first piece makes the list one long and must stand in column 0, the
                    // second in column 1, and so on.
                    eaten.push_back(piece);
                    // He eats from the left, and only once the board has stopped moving.
                    EXPECT_EQ(piece->getCol(), static_cast<int>(eaten.size()) - 1);
                }
            }
        }
        EXPECT_LE(shrinking, 1);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < cols; ++c) {
                ASSERT_NE(at(r, c), nullptr); // only his row is eaten
            }
        }
    }
    // Three seconds at 60 frames each are 180, give or take two for the start and the end.
    EXPECT_NEAR(frame, 180, 2);
    EXPECT_EQ(eaten.size(), static_cast<std::size_t>(cols));
    EXPECT_FALSE(run->propOn[1]);
    EXPECT_EQ(run->eatBeanRow, -1);
    EXPECT_FALSE(run->propEffect->isVisible());
    seconds(2.0f); // the row is refilled once he has left
    for (int c = 0; c < cols; ++c) {
        EXPECT_NE(at(3, c), nullptr);
    }
}

TEST_F(GameRunPropsTest, RugtRaisesThePiecesOfTheGoalColoursAndTakesOneProp) {
    struct Case {
        const char* name;
        int goalKind;
        int raised; // pieces of type 1 on the board
    };
    const Case cases[] = {{"a level without colour goals", 7, 0}, {"a goal of colour 2", 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        propBoard(MIXED);
        // Colour goals count from 1 and the drawn digits from 0, so goal kind 2 asks for the
        // pieces drawn as 1, five of them in MIXED. Kind 7 is the soil goal and matches no piece
        // colour.
        run->board().taskList[0][0] = c.goalKind;
        own(3, 2);
        pressProp(3);
        int sum = 0;
        for (int i = 0; i < rows * cols; ++i) {
            // A piece starts with a multiplier of 1, so what lies above 1 counts the raises.
            sum += run->board().matrix[i]->getMultiple() - 1;
        }
        EXPECT_EQ(sum, c.raised);
        // The prop is spent in the first case too, although it raised nothing.
        EXPECT_EQ(owned(3), 1);
        EXPECT_FALSE(run->propOn[3]);
        EXPECT_TRUE(propButton(0)->isTouchEnabled());
    }
}

TEST_F(GameRunPropsTest, ABombSwapTakesNoMoveWhileALineSwapTakesOne) {
    propBoard({"01230", "12301", "23612", "30113"});
    drag(cell(1, 2), cell(1, 3)); // the bomb
    EXPECT_EQ(run->board().stepLeft, 20);
    lift(cell(1, 3));
    seconds(2.0f);
    // The count is read again after two seconds, so that a move taken late, once the blast has
    // played, would show as well.
    EXPECT_EQ(run->board().stepLeft, 20);
    engine::Director::getInstance()->reset();
    propBoard({"01230", "12301", "23401", "30112"});
    drag(cell(0, 4), cell(1, 4)); // the 1 above comes down beside the two in the bottom row
    EXPECT_EQ(run->board().stepLeft, 19);
}

TEST_F(GameRunPropsTest, ABombBlastsItsNeighboursAndEarnsTheLineBonusOfTheirCount) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        int row;
        int col;
        int scoreGained;
    };
    // A corner bomb takes itself and three: 4 x 5, no bonus. A middle one itself and eight, whose
    // multipliers of 1 earn 50 x 8 on top of 9 x 5.
    const Case cases[] = {
        {"corner", {"0123", "1230", "2301", "6012"}, 0, 0, 20},
        {"middle", {"0123", "1630", "2301", "3012"}, 2, 1, 45 + 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        propBoard(c.pieces);
        GameRun::score = 0;
        // No frame runs between the blast and the count below, so the marked pieces are still in
        // the matrix.
        run->GoundBoomBlock(at(c.row, c.col));
        EXPECT_EQ(GameRun::score, c.scoreGained);
        int gone = 0;
        for (int i = 0; i < rows * cols; ++i) {
            gone += run->board().matrix[i]->getIsNeedRemove() ? 1 : 0;
        }
        EXPECT_EQ(gone, c.scoreGained == 20 ? 4 : 9);
    }
}

TEST_F(GameRunPropsTest, TheBombBoosterGivesUpOnABoardWithTooFewPiecesToArm) {
    propBoard({"6.6", "...", ".0."});
    // Two of the three pieces are bombs already. The call must still return, with the one piece
    // left turned into a bomb.
    run->randomBoom();
    EXPECT_EQ(picture(), (std::vector<std::string>{"6.6", "...", ".6."}));
}

TEST_F(GameRunPropsTest, WithoutItsAnimationTheEatBeanManTakesThePieceAndLeavesThePanelFree) {
    propBoard(MIXED);
    run->propEffect->removeFromParent();
    // The pointer is cleared along with the node, since the level must see that there is no
    // animation and not use a node that has been removed.
    run->propEffect = nullptr;
    own(1, 1);
    pressProp(1);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->queueTouch(engine::TouchPhase::Began, cell(1, 1));
    run->unscheduleUpdate();
    frames(1);
    // The touch takes this one piece, as the spoon would, and no crossing starts.
    EXPECT_TRUE(at(1, 1)->getIsNeedRemove());
    EXPECT_FALSE(run->propOn[1]);
    EXPECT_FALSE(run->isEatBeanRun);
    EXPECT_TRUE(propButton(0)->isTouchEnabled());
}

TEST_F(GameRunPropsTest, ATouchThatTurnsAPieceIntoARainbowGoesOnToTryItsSwap) {
    propBoard({"1023", "2031", "3140", "0412"});
    own(4, 1);
    pressProp(4);
    drag(cell(0, 1), cell(1, 1));
    lift(cell(1, 1));
    EXPECT_FALSE(run->propOn[4]);
    ASSERT_EQ(run->board().firstSushi, at(0, 1));
    EXPECT_EQ(run->board().firstSushi->getSuShiIconTypeId(), RAINBOW);
    EXPECT_EQ(run->board().secondSushi, at(1, 1)) << "the drag after the prop asked for no swap";
    // A rainbow lines up only where a line would have stood already, so this swap plays out and back.
    EXPECT_GT(run->board().firstSushi->getNumberOfRunningActions(), 0);
    seconds(0.5f);
    EXPECT_EQ(run->board().firstSushi->getPosition(), cell(0, 1));
    // The pieces went back to their places, so the swap cost no move.
    EXPECT_EQ(run->board().stepLeft, 20);
}

TEST_F(GameRunPropsTest, TouchesWhileTheEatBeanManCrossesPickTheirPieces) {
    propBoard(MIXED);
    own(1, 1);
    pressProp(1);
    touchPiece(3, 3);
    ASSERT_TRUE(run->isEatBeanRun);
    // The board refuses touches for a while after the prop is used. The touch below has to wait
    // for canTouch, yet still fall within the crossing, which the check after it confirms.
    ASSERT_TRUE(until([this] { return run->board().canTouch; }, 60));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->queueTouch(engine::TouchPhase::Began, cell(0, 0));
    frames(1);
    EXPECT_TRUE(run->isEatBeanRun);
    EXPECT_EQ(run->board().firstSushi, at(0, 0)) << "the crossing threw the touch away";
    dispatcher->queueTouch(engine::TouchPhase::Ended, cell(0, 0));
    frames(1);
}

TEST_F(GameRunPropsTest, AnArmedPropSaysToTapAPieceUntilItIsUsed) {
    propBoard(MIXED);
    // The label is looked up afresh on each call, because using the prop removes it and a kept
    // pointer would go stale.
    auto prompt = [this] {
        return dynamic_cast<engine::Text*>(run->getChildByTag(LayoutTags::LevelScene::PROP_PROMPT));
    };
    own(0, 1);
    own(3, 1);
    EXPECT_EQ(prompt(), nullptr);
    pressProp(0);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->getString(), "Tap a piece to use it");
    // Heights grow upwards, so a prompt clear of the board lies lower than the bottom edge of row
    // 0.
    EXPECT_LT(prompt()->getPositionY(), cell(0, 0).y - SushiSprite::getContentHeigt() / 2)
        << "over the board";
    touchPiece(0, 2);
    EXPECT_EQ(prompt(), nullptr) << "the prompt stayed after the spoon was used";
    frames(60);
    pressProp(3); // Rugt acts at once: nothing to tap
    EXPECT_EQ(prompt(), nullptr);
}
