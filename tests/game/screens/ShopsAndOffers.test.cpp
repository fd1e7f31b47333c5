/*
 * Presses through the map's shops and booster offers and checks the stocks, the labels and which
 * dialog is left on top. Most tests set the stocks through setStocks, open a fresh map with
 * openMap, press widgets by tag and wait for dialogs to appear or go. They then compare three
 * views of one purchase: the store behind GameData, the map's top bar and the open shop's layout,
 * reached through the static pNode of its class. Purchase codes sent straight to MessageSMS cover
 * grants made with no shop open or no level running. The last test pushes offers over a running
 * level instead of the map.
 */
#include "tests/game/screens/ScreensFixture.h"

#include <algorithm>
#include <vector>

#include "game/level/GameRun.h"
#include "game/screens/FailView.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/screens/ShopApple.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/ShopTiLi.h"
#include "game/screens/ShopZuanShi.h"

// The shops and offers as the map opens them, with the stocks set before each purchase.
class ShopsAndOffersTest : public ScreensFixture {
protected:
    // The game is launched once per test, while each call builds a new map scene, so the table
    // test gets a map without dialogs from the case before. The scene swap needs frames to take
    // effect, and runningLayer would otherwise look at the old scene.
    GameSelect* openMap() {
        if (!launched) {
            launch();
            launched = true;
        }
        engine::Director::getInstance()->replaceScene(GameSelect::createScene());
        frames(2);
        return runningLayer<GameSelect>();
    }
    // The diamond, apple and cap savers take a change rather than a total, so the difference to
    // the wanted value is passed: with 7 diamonds in store and 3 wanted, -4 is saved. setLifeNum
    // takes the total itself. The cap goes back to 5 here, which matters after a case that raised
    // it to 6.
    void setStocks(int diamonds, int apples, int lives) {
        data->saveZuanShiNum(diamonds - data->getZuanShiNum());
        data->saveAppleNum(apples - data->getAppleNum());
        data->setLifeNum(lives);
        data->saveMaxLife(5 - data->getMaxLife());
        data->saveLifeTime(now); // no life comes back during the test
    }
    bool launched = false;
    // The latest child of holder of type T, or null.
    template <class T> static T* childOf(engine::Node* holder) {
        T* found = nullptr;
        // A null holder gives an empty temporary vector, so the loop does not run and the result
        // is null. Callers rely on this when they pass a dialog that has already closed. Later
        // matches overwrite earlier ones, which makes the last child in the list win.
        for (engine::Node* child : holder ? holder->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found = typed;
            }
        }
        return found;
    }
    // The map's top bar shows the stocks of the store.
    void expectTopBarShowsTheStore(GameSelect* map) {
        EXPECT_EQ(text(map->topBar, LayoutTags::MapBar::DIAMONDS), std::to_string(data->getZuanShiNum()));
        EXPECT_EQ(text(map->topBar, LayoutTags::MapBar::APPLES), std::to_string(data->getAppleNum()));
        EXPECT_EQ(text(map->topBar, LayoutTags::MapBar::LIVES), std::to_string(data->getLifeNum()));
    }
};

// Runs each case from its own stocks and its own map: make the purchase, compare store and labels
// straight away, then wait a second and look at which dialogs are left.
TEST_F(ShopsAndOffersTest, APurchaseTakesItsPriceOnlyWhenItIsThereAndShowsAtOnceOnTheMap) {
    enum class From { LifeShop, AppleShop, Booster, Code };
    enum class OnTop { Nothing, DiamondShop, AppleShop };
    // The plain numbers are the stocks before the purchase and the want numbers those after it.
    // What button holds depends on from: a widget tag, a booster number or a code. For codes,
    // stays is not looked at, because no dialog was opened.
    struct Case {
        const char* name;
        From from;
        int button; // the button pressed, the booster bought, or the purchase code sent
        int diamonds, apples, lives;
        int wantDiamonds, wantApples, wantLives, wantMaxLife;
        OnTop opens;
        bool stays; // the shop or offer is still open a second later
    };
    // The cases sit on both sides of a price. A life costs 3 diamonds, so 2 buy nothing, while 3
    // leave 0 and take the lives from 5 to 6, past the cap of 5. The 25-diamond pack turns 7
    // apples into 7 + 1580 = 1587. A purchase that falls short leaves the stocks alone and opens
    // the shop for what was lacking. Codes 13 and -1 change nothing.
    const Case cases[] = {
        {"life with 2 diamonds", From::LifeShop, LayoutTags::LifeShop::ONE_LIFE, 2, 0, 1, 2, 0, 1, 5,
         OnTop::DiamondShop, true},
        {"life with 3 diamonds at the cap", From::LifeShop, LayoutTags::LifeShop::ONE_LIFE, 3, 0, 5, 0, 0, 6,
         5, OnTop::Nothing, true},
        {"the cap button", From::LifeShop, LayoutTags::LifeShop::MAX_LIFE, 0, 0, 2, 0, 0, 2, 6,
         OnTop::Nothing, true},
        {"25-diamond apples with 25", From::AppleShop, LayoutTags::Shop::FIRST_ROW + 3, 25, 7, 5, 0, 1587, 5,
         5, OnTop::Nothing, true},
        {"200-diamond apples with 199", From::AppleShop, LayoutTags::Shop::FIRST_ROW, 199, 7, 5, 199, 7, 5, 5,
         OnTop::DiamondShop, true},
        {"five more moves with 9 diamonds", From::Booster, 0, 9, 0, 5, 0, 0, 5, 5, OnTop::Nothing, false},
        {"bombs with 9 diamonds", From::Booster, 2, 9, 0, 5, 9, 0, 5, 5, OnTop::DiamondShop, true},
        {"a spoon with 199 apples", From::Booster, 1, 50, 199, 5, 50, 199, 5, 5, OnTop::AppleShop, true},
        {"code 13", From::Code, 13, 4, 4, 4, 4, 4, 4, 5, OnTop::Nothing, false},
        {"code -1", From::Code, -1, 4, 4, 4, 4, 4, 4, 5, OnTop::Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStocks(c.diamonds, c.apples, c.lives);
        GameSelect* map = openMap();
        ASSERT_NE(map, nullptr);
        const int props = data->getPropNum(0);

        // Stays null for a purchase code, so the later checks on a remaining dialog find nothing
        // to look at.
        engine::Node* opened = nullptr;
        if (c.from == From::LifeShop || c.from == From::AppleShop) {
            press(map->topBar,
                  c.from == From::LifeShop ? LayoutTags::MapBar::LIFE_SHOP : LayoutTags::MapBar::APPLE_SHOP);
            seconds(0.5f);
            // Both branches are cast to Node because the conditional needs one common type. The
            // assertion has to come before the layout is used, since a shop that failed to open
            // would be a null pointer.
            opened = c.from == From::LifeShop ? static_cast<engine::Node*>(childOf<ShopTiLi>(map))
                                              : static_cast<engine::Node*>(childOf<ShopApple>(map));
            ASSERT_NE(opened, nullptr);
            press(static_cast<ModalDialog*>(opened)->getLayout(), c.button);
        } else if (c.from == From::Booster) {
            // An offer is reached in two steps: the level button brings up the pre-level view in
            // twoView, and its buy button then opens the offer as a child of the map. Each wait
            // lets the next widget exist before it is pressed.
            press(map->rootLayout, LayoutTags::Map::levelButton(0));
            seconds(0.5f);
            ASSERT_NE(map->twoView, nullptr);
            press(map->twoView, LayoutTags::PreLevel::buyButton(c.button));
            seconds(0.5f);
            auto* offer = childOf<ShopBuyView>(map);
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->getKind(), c.button);
            opened = offer;
            press(offer->rootLayout, LayoutTags::Offer::BUY);
        } else {
            MessageSMS::getInstance()->sendMessage(c.button);
            // The last code is kept even when it grants nothing, as with 13 and -1.
            EXPECT_EQ(MessageSMS::getInstance()->getLastCode(), c.button);
        }
        // Read before the one-second wait below, so a grant or a label that only caught up when
        // the dialog closed would fail here.
        EXPECT_EQ(data->getZuanShiNum(), c.wantDiamonds);
        EXPECT_EQ(data->getAppleNum(), c.wantApples);
        EXPECT_EQ(data->getLifeNum(), c.wantLives);
        EXPECT_EQ(data->getMaxLife(), c.wantMaxLife);
        expectTopBarShowsTheStore(map);
        if (c.from == From::LifeShop) {
            EXPECT_EQ(text(ShopTiLi::pNode, LayoutTags::LifeShop::LIVES), std::to_string(c.wantLives));
        } else if (c.from == From::AppleShop) {
            EXPECT_EQ(text(ShopApple::pNode, LayoutTags::AppleShop::APPLES), std::to_string(c.wantApples));
        } else if (c.from == From::Booster) {
            // For a booster, success is told by no shop opening: 9 diamonds buy the extra moves,
            // but the same 9 do not buy the bombs and bring up the diamond shop. The ready flag
            // and the bright picture must both agree with that.
            const bool bought = c.opens == OnTop::Nothing;
            EXPECT_EQ(GameSelect::isBuyReady[c.button], bought);
            auto* shown = dynamic_cast<engine::Widget*>(
                map->twoView->getChildByTag(LayoutTags::PreLevel::shownImage(c.button)));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->isBright(), bought);
        }
        // No case in the table may grant this prop. The spoon is the one that could, and it is 1
        // apple short at 199.
        EXPECT_EQ(data->getPropNum(0), props);
        seconds(1.0f);
        // A dialog that closed is gone: only the map's own list of children says whether it stays.
        const std::vector<engine::Node*>& children = map->getChildren();
        // Only the address is compared, because a dialog that has closed may already be destroyed
        // and must not be read through opened. From here on the code uses stayed, which is either
        // still a child of the map or null.
        engine::Node* stayed =
            std::find(children.begin(), children.end(), opened) != children.end() ? opened : nullptr;
        if (opened) {
            EXPECT_EQ(stayed != nullptr, c.stays);
        }
        // A shop opened for want of stock is a child of the dialog that asked for it, not of the
        // map, so the search starts at stayed. With stayed null both searches give null, which
        // fits the cases that open nothing.
        EXPECT_EQ(childOf<ShopZuanShi>(stayed) != nullptr, c.opens == OnTop::DiamondShop);
        EXPECT_EQ(childOf<ShopApple>(stayed) != nullptr, c.opens == OnTop::AppleShop);
        // A shop opened for want of what it sells says so; one the player opened says nothing.
        if (auto* onTop = childOf<ShopLayer>(stayed)) {
            EXPECT_EQ(text(onTop->getLayout(), LayoutTags::Shop::REASON),
                      c.opens == OnTop::DiamondShop ? ShopLayer::NO_DIAMONDS : ShopLayer::NO_APPLES);
        }
        if (auto* shop = dynamic_cast<ShopLayer*>(stayed)) {
            EXPECT_EQ(text(shop->getLayout(), LayoutTags::Shop::REASON), "");
        }
    }
}

TEST_F(ShopsAndOffersTest, PlayWithNoLivesOpensTheLifeShopSayingWhy) {
    setStocks(0, 0, 0);
    GameSelect* map = openMap();
    press(map->rootLayout, LayoutTags::Map::levelButton(0));
    seconds(0.5f);
    press(map->twoView, LayoutTags::PreLevel::PLAY);
    seconds(0.5f);
    auto* shop = childOf<ShopTiLi>(map);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop->getLayout(), LayoutTags::Shop::REASON), ShopLayer::NO_LIVES);
    // The same map object must still be running, as starting a level would have replaced or
    // covered it.
    EXPECT_EQ(runningLayer<GameSelect>(), map) << "a level started without a life";
}

// 200 apples are exactly the price, so the stock ends at 0 and prop 0 goes up by one. One apple
// fewer is the failing spoon case in the table above.
TEST_F(ShopsAndOffersTest, TheSpoonBoosterGrantsItsPropAtOnceForItsApples) {
    setStocks(0, 200, 5);
    GameSelect* map = openMap();
    press(map->rootLayout, LayoutTags::Map::levelButton(0));
    seconds(0.5f);
    press(map->twoView, LayoutTags::PreLevel::buyButton(1));
    seconds(0.5f);
    // Taken just before the purchase, so the check below measures this one grant and not what the
    // store began with.
    const int props = data->getPropNum(0);
    press(childOf<ShopBuyView>(map)->rootLayout, LayoutTags::Offer::BUY);
    EXPECT_EQ(data->getAppleNum(), 0);
    EXPECT_EQ(data->getPropNum(0), props + 1);
    EXPECT_TRUE(GameSelect::isBuyReady[1]);
    // A bought booster's button opens no second offer.
    frames(2);
    // The null result below shows two things: the first offer has closed, and the press on a
    // booster already bought did not open another.
    press(map->twoView, LayoutTags::PreLevel::buyButton(1));
    seconds(0.5f);
    EXPECT_EQ(childOf<ShopBuyView>(map), nullptr);
}

TEST_F(ShopsAndOffersTest,
       DiamondPacksShowOnTheOpenDiamondShopAndTheMapAndStartingWithNoLifeOpensTheLifeShop) {
    setStocks(0, 0, 0);
    GameSelect* map = openMap();
    press(map->topBar, LayoutTags::MapBar::DIAMOND_SHOP);
    seconds(0.5f);
    ASSERT_NE(ShopZuanShi::pNode, nullptr);
    // Running totals from 0 diamonds, one pack per row from the top: 360, 520, 592, 636 and 656.
    // The rows must be pressed in this order for the totals to match.
    const int expected[5] = {360, 360 + 160, 360 + 160 + 72, 360 + 160 + 72 + 44, 360 + 160 + 72 + 44 + 20};
    for (int row = 0; row < 5; ++row) {
        press(ShopZuanShi::pNode, LayoutTags::Shop::FIRST_ROW + row);
        EXPECT_EQ(data->getZuanShiNum(), expected[row]) << "row " << row;
        EXPECT_EQ(text(ShopZuanShi::pNode, LayoutTags::DiamondShop::DIAMONDS), std::to_string(expected[row]));
        expectTopBarShowsTheStore(map);
    }
    press(ShopZuanShi::pNode, LayoutTags::Shop::CLOSE);
    seconds(1.0f);
    EXPECT_EQ(childOf<ShopZuanShi>(map), nullptr);

    press(map->rootLayout, LayoutTags::Map::levelButton(0));
    seconds(0.5f);
    press(map->twoView, LayoutTags::PreLevel::PLAY);
    seconds(0.5f);
    // Five diamond packs have not touched the lives, so pressing play still leads to the life
    // shop. The 656 diamonds then pay for one life there.
    EXPECT_EQ(data->getLifeNum(), 0);
    ShopTiLi* shop = childOf<ShopTiLi>(map);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 22);
    press(shop->getLayout(), LayoutTags::LifeShop::ONE_LIFE);
    EXPECT_EQ(data->getLifeNum(), 1);
    expectTopBarShowsTheStore(map);
}

// A shop that went away leaves no reference behind: the grants that refresh it find none.
TEST_F(ShopsAndOffersTest, AClosedShopLeavesNoReferenceForTheNextRefresh) {
    setStocks(0, 0, 5);
    GameSelect* map = openMap();
    press(map->topBar, LayoutTags::MapBar::DIAMOND_SHOP);
    seconds(0.5f);
    engine::Widget* first = ShopZuanShi::pNode;
    ASSERT_NE(first, nullptr);
    press(first, LayoutTags::Shop::CLOSE);
    seconds(1.0f);
    EXPECT_EQ(ShopZuanShi::pNode, nullptr);

    press(map->topBar, LayoutTags::MapBar::APPLE_SHOP);
    seconds(0.5f);
    ASSERT_NE(ShopApple::pNode, nullptr);
    MessageSMS::getInstance()->sendMessage(1); // refreshes the diamond shop, of which none is open
    // Code 1 adds 20 diamonds to the 0 set at the start. The apple shop is the one open, so the
    // diamond shop's pNode is null while the grant is made.
    EXPECT_EQ(data->getZuanShiNum(), 20);
    expectTopBarShowsTheStore(map);
    press(ShopApple::pNode, LayoutTags::Shop::CLOSE);
    seconds(1.0f);
    EXPECT_EQ(ShopApple::pNode, nullptr);

    // Of two life shops, the one opened last is the one refreshed; closing the other keeps it.
    press(map->topBar, LayoutTags::MapBar::LIFE_SHOP);
    seconds(0.5f);
    // Fetched before the second shop is opened, because childOf returns the last match and would
    // then give the newer one.
    ShopTiLi* older = childOf<ShopTiLi>(map);
    ShopTiLi* newer = ShopTiLi::create();
    newer->openIn(map, 10);
    EXPECT_EQ(ShopTiLi::pNode, newer->getLayout());
    older->exitSelf(0);
    seconds(1.0f);
    // Closing a shop may clear pNode only while it still points to that shop's own layout. If the
    // older one cleared it regardless, the newer shop would stay open but no longer be refreshed.
    EXPECT_EQ(ShopTiLi::pNode, newer->getLayout());

    // The map going away takes the open shop with it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(ShopTiLi::pNode, nullptr);
    MessageSMS::getInstance()->sendMessage(2);
    // Code 2 adds 44 to the 20 from before. The grant still reaches the store although the map and
    // its shops are gone.
    EXPECT_EQ(data->getZuanShiNum(), 64);
}

// With no level running the level's goods are not granted, and the others are.
TEST_F(ShopsAndOffersTest, APurchaseMadeWhileNoLevelRunsGrantsOnlyWhatNeedsNoLevel) {
    launch();
    ASSERT_EQ(GameRun::gameRun, nullptr);
    const int lives = data->getLifeNum();
    // These two codes need a running level: they must leave the lives alone and push no scene, so
    // the stack stays at 1.
    for (int code : {0, 12}) {
        MessageSMS::getInstance()->sendMessage(code);
    }
    EXPECT_EQ(data->getLifeNum(), lives);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);

    // Codes 7 to 11 map to props 0 to 4, so code 9 adds 6 of prop 2. Each count is read before its
    // own code, which keeps the check free of what the store held.
    const int packs[5] = {10, 8, 6, 6, 8};
    for (int prop = 0; prop < 5; ++prop) {
        const int before = data->getPropNum(prop);
        MessageSMS::getInstance()->sendMessage(7 + prop);
        EXPECT_EQ(data->getPropNum(prop), before + packs[prop]) << "prop " << prop;
    }
    MessageSMS::getInstance()->sendMessage(6);
    EXPECT_EQ(data->getMaxLife(), 6);
    frames(2);
    EXPECT_FALSE(GameRun::isShowTwoView && GameRun::gameRun);
}

// Turning down the offer of more moves leads to the failed screen; any other offer only closes.
TEST_F(ShopsAndOffersTest, ClosingTheFailureOfferOpensTheFailedScreenAndAnyOtherOfferOnlyCloses) {
    launch();
    engine::Director::getInstance()->replaceScene(GameRun::createScene());
    frames(2);
    GameRun* level = GameRun::gameRun;
    ASSERT_NE(level, nullptr);
    for (int kind = 0; kind < LayoutTags::Offer::KIND_COUNT; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        engine::Scene* overlay = level->getTwoScene();
        ShopBuyView* offer = ShopBuyView::create(kind);
        ASSERT_NE(offer, nullptr);
        overlay->addChild(offer);
        engine::Director::getInstance()->pushScene(overlay);
        seconds(0.5f);
        const int props = data->getPropNum(0) + data->getPropNum(4);
        press(offer->rootLayout, LayoutTags::Offer::CLOSE);
        frames(2);
        EXPECT_EQ(data->getPropNum(0) + data->getPropNum(4), props) << "closing grants nothing";
        // Closing the offer removes it from the overlay but leaves the overlay on top of the
        // level. The loop therefore pops it itself, so that the next kind starts from the level
        // again.
        EXPECT_EQ(running(), overlay);
        EXPECT_EQ(childOf<ShopBuyView>(overlay), nullptr);
        EXPECT_EQ(childOf<FailView>(overlay) != nullptr, kind == ShopBuyView::MORE_MOVES_KIND);
        engine::Director::getInstance()->popScene();
        frames(2);
    }
    // A kind outside the known range gives null instead of an offer without content.
    EXPECT_EQ(ShopBuyView::create(9), nullptr);
    EXPECT_EQ(ShopBuyView::create(-1), nullptr);
}
