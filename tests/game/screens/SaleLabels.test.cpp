#include "tests/game/screens/ScreensFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "game/data/Goods.h"
#include "game/screens/GameSelect.h"
#include "game/screens/ShopApple.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/ShopTiLi.h"
#include "game/screens/ShopZuanShi.h"

// Every button that sells something, as the player sees it: the price on its face and the goods
// written beside it, against what pressing it takes from the store and puts into it.
class SaleLabelsTest : public ScreensFixture {
protected:
    // What a button shows: the number on its face (0 for "Free"), the currency icon on its face
    // ("" for "Free"), and the number in the goods text beside it (1 for a lone prop's name).
    struct Shown {
        int price = 0;
        std::string currency;
        int goods = 0;
        std::string goodsText;
    };

    // The first number in text, commas skipped; 1 when it has none ("Spoon"), -1 for no text.
    static int numberIn(const std::string& text) {
        if (text.empty() || text == "<missing>") {
            return -1;
        }
        std::string digits;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                digits += c;
            } else if (c != ',' && !digits.empty()) {
                break;
            }
        }
        return digits.empty() ? 1 : std::stoi(digits);
    }

    static Shown shown(engine::Node* layout, int tag) {
        Shown s;
        engine::Node* button = layout ? layout->getChildByTag(tag) : nullptr;
        EXPECT_NE(button, nullptr) << "no button " << tag;
        for (engine::Node* child : button ? button->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* label = dynamic_cast<engine::Text*>(child)) {
                s.price = numberIn(label->getString());
            } else if (auto* image = dynamic_cast<engine::ImageView*>(child)) {
                s.currency = image->getSprite() ? image->getSprite()->getFile() : "";
            }
        }
        auto* goods = dynamic_cast<engine::Text*>(layout->getChildByName(LayoutTags::goodsCaption(tag)));
        s.goodsText = goods ? goods->getString() : "<missing>";
        s.goods = numberIn(s.goodsText);
        return s;
    }

    static std::string currencyIcon(Currency currency) {
        return currency == PAID_IN_APPLES     ? "ui/icon_apple.png"
               : currency == PAID_IN_DIAMONDS ? "ui/icon_diamond.png"
                                              : "";
    }

    // The button shows the sale's price in its currency and the amount it grants.
    static void expectShows(const Shown& s, const Sale& sale) {
        EXPECT_EQ(s.price, sale.price);
        EXPECT_EQ(s.currency, currencyIcon(sale.currency));
        EXPECT_EQ(s.goods, sale.grant.amount) << "goods text \"" << s.goodsText << "\"";
    }

    // How much of each good the store holds.
    struct Stock {
        int diamonds, apples, lives, maxLife, props[PROP_COUNT];
    };
    Stock stock() const {
        Stock s{data->getZuanShiNum(), data->getAppleNum(), data->getLifeNum(), data->getMaxLife(), {}};
        for (int p = 0; p < PROP_COUNT; ++p) {
            s.props[p] = data->getPropNum(p);
        }
        return s;
    }

    // Pressing the button took what it shows in its currency and nothing else, and granted what
    // it shows of its goods.
    void expectPressCharges(engine::Node* layout, int tag, const Sale& sale, const Shown& s) {
        const Stock before = stock();
        press(layout, tag);
        const Stock after = stock();
        const int paid = s.currency.empty() ? 0 : s.price;
        const bool inApples = s.currency == "ui/icon_apple.png";
        EXPECT_EQ(before.diamonds - (inApples ? 0 : paid), after.diamonds - goodsOf(sale, GOODS_DIAMONDS, s));
        EXPECT_EQ(before.apples - (inApples ? paid : 0), after.apples - goodsOf(sale, GOODS_APPLES, s));
        EXPECT_EQ(after.lives - before.lives, goodsOf(sale, GOODS_LIFE, s));
        EXPECT_EQ(after.maxLife - before.maxLife, goodsOf(sale, GOODS_MAX_LIFE, s));
        for (int p = 0; p < PROP_COUNT; ++p) {
            EXPECT_EQ(after.props[p] - before.props[p],
                      sale.grant.what == GOODS_PROP && sale.grant.prop == p ? s.goods : 0)
                << "prop " << p;
        }
    }
    static int goodsOf(const Sale& sale, GoodsKind kind, const Shown& s) {
        return sale.grant.what == kind ? s.goods : 0;
    }

    GameSelect* openMap() {
        launch();
        engine::Director::getInstance()->replaceScene(GameSelect::createScene());
        frames(2);
        return runningLayer<GameSelect>();
    }
    void plenty() {
        data->saveZuanShiNum(5000 - data->getZuanShiNum());
        data->saveAppleNum(50000 - data->getAppleNum());
        data->setLifeNum(1);
    }
};

TEST_F(SaleLabelsTest, EveryShopButtonShowsWhatItChargesAndGrants) {
    GameSelect* map = openMap();
    ASSERT_NE(map, nullptr);
    struct ShopCase {
        const char* name;
        int opener;
        engine::Widget** layout;
        std::vector<std::pair<int, Sale>> buttons;
    };
    std::vector<ShopCase> shops = {
        {"apple shop", LayoutTags::MapBar::APPLE_SHOP, &ShopApple::pNode, {}},
        {"diamond shop", LayoutTags::MapBar::DIAMOND_SHOP, &ShopZuanShi::pNode, {}},
        {"life shop",
         LayoutTags::MapBar::LIFE_SHOP,
         &ShopTiLi::pNode,
         {{LayoutTags::LifeShop::ONE_LIFE, LIFE_SHOP_ONE_LIFE},
          {LayoutTags::LifeShop::MAX_LIFE, LIFE_SHOP_MAX_LIFE}}},
    };
    for (int row = 0; row < SHOP_ROWS; ++row) {
        shops[0].buttons.push_back({LayoutTags::Shop::FIRST_ROW + row, APPLE_SHOP[row]});
        shops[1].buttons.push_back({LayoutTags::Shop::FIRST_ROW + row, DIAMOND_SHOP[row]});
    }
    for (const ShopCase& shop : shops) {
        SCOPED_TRACE(shop.name);
        press(map->topBar, shop.opener);
        seconds(0.5f);
        ASSERT_NE(*shop.layout, nullptr);
        for (const auto& [tag, sale] : shop.buttons) {
            SCOPED_TRACE("button " + std::to_string(tag));
            plenty();
            const Shown s = shown(*shop.layout, tag);
            expectShows(s, sale);
            expectPressCharges(*shop.layout, tag, sale, s);
        }
        press(*shop.layout, LayoutTags::Shop::CLOSE);
        seconds(1.0f);
    }
}

TEST_F(SaleLabelsTest, EveryOfferShowsWhatItChargesAndGrants) {
    GameSelect* map = openMap();
    ASSERT_NE(map, nullptr);
    // The boosters, from the pre-level dialog: the dialog and the offer it opens show the same sale.
    for (int booster = 0; booster < BOOSTER_COUNT; ++booster) {
        SCOPED_TRACE("booster " + std::to_string(booster));
        const Sale& sale = OFFERS[FIRST_BOOSTER_OFFER + booster];
        plenty();
        press(map->rootLayout, LayoutTags::Map::levelButton(0));
        seconds(0.5f);
        ASSERT_NE(map->twoView, nullptr);
        const int buy = LayoutTags::PreLevel::buyButton(booster);
        expectShows(shown(map->twoView, buy), sale);
        press(map->twoView, buy);
        seconds(0.5f);
        ShopBuyView* offer = nullptr;
        for (engine::Node* child : map->getChildren()) {
            offer = dynamic_cast<ShopBuyView*>(child) ? static_cast<ShopBuyView*>(child) : offer;
        }
        ASSERT_NE(offer, nullptr);
        const Shown s = shown(offer->rootLayout, LayoutTags::Offer::BUY);
        expectShows(s, sale);
        // Moves and bombs wait for the level; the rest is in the store at once.
        expectPressCharges(offer->rootLayout, LayoutTags::Offer::BUY, sale, s);
        EXPECT_TRUE(GameSelect::isBuyReady[booster]);
        GameSelect::isBuyReady[booster] = false;
        seconds(1.0f);
        press(map->twoView, LayoutTags::PreLevel::CLOSE);
        seconds(1.0f);
    }
    // The props' offers grant without a level; the offer of more moves needs one, so it is read only.
    for (int kind = FIRST_PROP_OFFER; kind < OFFER_KIND_COUNT; ++kind) {
        SCOPED_TRACE("offer " + std::to_string(kind));
        plenty();
        ShopBuyView* offer = ShopBuyView::create(kind);
        ASSERT_NE(offer, nullptr);
        offer->openIn(map, 10);
        seconds(0.5f);
        const Shown s = shown(offer->rootLayout, LayoutTags::Offer::BUY);
        expectShows(s, OFFERS[kind]);
        if (kind != MORE_MOVES_OFFER) {
            expectPressCharges(offer->rootLayout, LayoutTags::Offer::BUY, OFFERS[kind], s);
        }
        offer->removeFromParent();
        frames(2);
    }
}
