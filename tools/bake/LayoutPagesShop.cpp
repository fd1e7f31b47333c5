#include "game/ui/LayoutTags.h"
#include "tools/bake/LayoutKit.h"
#include "tools/bake/LayoutPages.h"

namespace bake {

using art::ArtImage;
using W = LayoutWidget;
using namespace kit;

namespace {

// One of a shop's offers; the rows run top to bottom.
struct ShopRow {
    const char* amount;
    const char* price; // empty: a purchase, the button says "Buy"
};

// A shop with a counter of what it sells and five rows of offers.
W shopWithRows(const std::string& title, const ArtImage& goods, int countTag,
               const ShopRow (&rows)[LayoutTags::Shop::ROW_COUNT]) {
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon(title, 270, 800));
    root.add(closeButton(LayoutTags::Shop::CLOSE, 490, 790));
    root.add(caption("You have", 200, 716, 20).anchor(1, 0.5));
    root.add(icon(goods, 232, 716, 44));
    root.add(value(countTag, "0", 262, 716, 34).anchor(0, 0.5));
    for (int i = 0; i < LayoutTags::Shop::ROW_COUNT; ++i) {
        const double y = 624 - 90 * i;
        root.add(insetRow(270, y, 0.875));
        root.add(icon(goods, 100, y, 44));
        root.add(caption(rows[i].amount, 132, y, 28).anchor(0, 0.5));
        const int tag = LayoutTags::Shop::FIRST_ROW + i;
        if (rows[i].price[0] != '\0') {
            root.add(priceButton(tag, rows[i].price, art::kIconDiamond, 392, y));
        } else {
            root.add(smallButton(tag, "Buy", Face::Green, 392, y));
        }
    }
    return root;
}

} // namespace

LayoutWidget pageShopTili() {
    W root = screen();
    root.add(dialog(art::kPanelMedium, 270, 480));
    root.add(ribbon("Lives", 270, 712));
    root.add(closeButton(LayoutTags::Shop::CLOSE, 490, 700));
    root.add(icon(art::kIconLife, 236, 612, 64));
    root.add(value(LayoutTags::LifeShop::LIVES, "5", 276, 612, 44).anchor(0, 0.5).name("lives"));

    root.add(insetRow(270, 505));
    root.add(caption("+1 Life", 80, 505, 26).anchor(0, 0.5));
    root.add(priceButton(LayoutTags::LifeShop::ONE_LIFE, "3", art::kIconDiamond, 392, 505));
    root.add(insetRow(270, 395));
    root.add(caption("+1 Max lives", 80, 395, 26).anchor(0, 0.5));
    root.add(smallButton(LayoutTags::LifeShop::MAX_LIFE, "Buy", Face::Green, 392, 395));
    root.add(caption("A life comes back every 10 minutes.", 270, 300, 17));
    return root;
}

LayoutWidget pageShopPg() {
    const ShopRow rows[LayoutTags::Shop::ROW_COUNT] = {
        {"21,500", "200"}, {"6,900", "100"}, {"3,300", "50"}, {"1,580", "25"}, {"600", "10"}};
    return shopWithRows("Apples", art::kIconApple, LayoutTags::AppleShop::APPLES, rows);
}

LayoutWidget pageShopZs() {
    const ShopRow rows[LayoutTags::Shop::ROW_COUNT] = {
        {"360", ""}, {"160", ""}, {"72", ""}, {"44", ""}, {"20", ""}};
    return shopWithRows("Diamonds", art::kIconDiamond, LayoutTags::DiamondShop::DIAMONDS, rows);
}

LayoutWidget pageOffer(int kind) {
    struct Offer {
        const char* title;
        const ArtImage& picture;
        const char* what;
        const char* detail;
        const char* price; // empty: a purchase
        const ArtImage& currency;
    };
    static const Offer offers[LayoutTags::Offer::KIND_COUNT] = {
        {"Extra Moves", art::kBooster0, "+5 Moves", "at the start of the next level", "9", art::kIconDiamond},
        {"Spoon", art::kBooster1, "1 Spoon", "ready for the next level", "200", art::kIconApple},
        {"Bombs", art::kBooster2, "3 Bombs", "on the board of the next level", "10", art::kIconDiamond},
        {"Spoons", art::kProp0, "10 Spoons", "Each clears one piece", "", art::kIconDiamond},
        {"Bean Munchers", art::kProp1, "8 Bean Munchers", "Each eats its way along a row", "",
         art::kIconDiamond},
        {"Magic Wands", art::kProp2, "6 Magic Wands", "Each clears one colour", "", art::kIconDiamond},
        {"Goal Boosts", art::kProp3, "6 Goal Boosts", "Goal pieces score more", "", art::kIconDiamond},
        {"Rainbows", art::kProp4, "8 Rainbows", "Each makes a rainbow piece", "", art::kIconDiamond},
        {"Out of Moves", art::kIconMoves, "+5 Moves", "Keep playing this level", "", art::kIconDiamond},
    };
    const Offer& offer = offers[kind];

    W root = screen();
    root.add(dialog(art::kPanelMedium, 270, 480));
    root.add(ribbon(offer.title, 270, 712));
    root.add(W::image(art::kInsetBox).at(270, 598).name("picture box"));
    root.add(W::image(offer.picture).at(270, 598).scale(84.0 / offer.picture.width));
    root.add(caption(offer.what, 270, 508, 30));
    root.add(caption(offer.detail, 270, 468, 19));
    if (kind == LayoutTags::Offer::MORE_MOVES) {
        // Turning down the last chance ends the level, so it says so instead of a bare cross.
        root.add(bigButton(LayoutTags::Offer::BUY, "Buy", Face::Green, 270, 380));
        root.add(bigButton(LayoutTags::Offer::CLOSE, "Give up", Face::Red, 270, 285).scale(0.8));
        return root;
    }
    root.add(closeButton(LayoutTags::Offer::CLOSE, 490, 700));
    if (offer.price[0] != '\0') {
        root.add(bigPriceButton(LayoutTags::Offer::BUY, offer.price, offer.currency, 270, 345));
    } else {
        root.add(bigButton(LayoutTags::Offer::BUY, "Buy", Face::Green, 270, 345));
    }
    return root;
}

} // namespace bake
