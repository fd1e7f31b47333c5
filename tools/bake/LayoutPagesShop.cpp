/*
 * Builds the dialogs that sell things: the life shop, the apple and diamond shops, and one page
 * for each kind of offer. Captions and prices come from the sale tables through goodsText and
 * priceText, so a changed sale shows up here at the next bake. The two currency shops share one
 * row layout, while the life shop and the offers place their widgets themselves. A goods caption
 * is named after the tag of its buy button, which ties the two together.
 */
#include "game/ui/LayoutTags.h"
#include "tools/bake/GoodsText.h"
#include "tools/bake/LayoutKit.h"
#include "tools/bake/LayoutPages.h"

namespace bake {

using art::ArtImage;
using W = LayoutWidget;
using namespace kit;

namespace {

// The button of a sale: its price in its currency, or "Free" for one granted at once for nothing.
W saleButton(int tag, const Sale& sale, double x, double y) {
    // A sale without a currency has no price or icon to show, so it takes the plain green button;
    // both kinds carry the same tag.
    if (sale.currency == NOT_PAID) {
        return smallButton(tag, "Free", Face::Green, x, y);
    }
    return priceButton(tag, priceText(sale), currencyIcon(sale), x, y);
}

// A shop with a counter of what it sells and five rows of sales, top to bottom.
W shopWithRows(const std::string& title, const ArtImage& goods, int countTag,
               const Sale (&rows)[LayoutTags::Shop::ROW_COUNT]) {
    // `rows` is a reference to an array of exactly ROW_COUNT sales, so a table of another length
    // does not compile.
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon(title, 270, 800));
    root.add(closeButton(LayoutTags::Shop::CLOSE, 490, 790));
    // Why the shop opened, when it was opened for want of what it sells; empty otherwise.
    root.add(value(LayoutTags::Shop::REASON, "", 270, 756, 18).name("reason"));
    // The caption ends at x 200, the icon spans 210 to 254 and the number starts at 262, so the
    // count can grow to the right without touching the icon.
    root.add(caption("You have", 200, 716, 20).anchor(1, 0.5));
    root.add(icon(goods, 232, 716, 44));
    root.add(value(countTag, "0", 262, 716, 34).anchor(0, 0.5));
    for (int i = 0; i < LayoutTags::Shop::ROW_COUNT; ++i) {
        // Rows are 90 apart going down: the first sits at y 624, the second at 534, the fifth at
        // 264. They are flattened to 0.875 of their height to suit that spacing.
        const double y = 624 - 90 * i;
        root.add(insetRow(270, y, 0.875));
        root.add(icon(goods, 100, y, 44));
        // Tags run on from FIRST_ROW in table order, so reordering the sales changes which tag
        // sells what.
        const int tag = LayoutTags::Shop::FIRST_ROW + i;
        root.add(
            caption(goodsText(rows[i].grant), 132, y, 28).anchor(0, 0.5).name(LayoutTags::goodsCaption(tag)));
        root.add(saleButton(tag, rows[i], 392, y));
    }
    return root;
}

} // namespace

LayoutWidget pageShopTili() {
    W root = screen();
    root.add(dialog(art::kPanelMedium, 270, 480));
    root.add(ribbon("Lives", 270, 712));
    root.add(closeButton(LayoutTags::Shop::CLOSE, 490, 700));
    root.add(value(LayoutTags::Shop::REASON, "", 270, 662, 18).name("reason"));
    root.add(icon(art::kIconLife, 236, 612, 64));
    root.add(value(LayoutTags::LifeShop::LIVES, "5", 276, 612, 44).anchor(0, 0.5).name("lives"));

    root.add(insetRow(270, 505));
    const int oneLife = LayoutTags::LifeShop::ONE_LIFE, maxLife = LayoutTags::LifeShop::MAX_LIFE;
    // These rows have no icon, so the caption starts at x 80 rather than 132 as in the other
    // shops.
    root.add(caption(goodsText(LIFE_SHOP_ONE_LIFE.grant), 80, 505, 26)
                 .anchor(0, 0.5)
                 .name(LayoutTags::goodsCaption(oneLife)));
    root.add(saleButton(oneLife, LIFE_SHOP_ONE_LIFE, 392, 505));
    root.add(insetRow(270, 395));
    root.add(caption(goodsText(LIFE_SHOP_MAX_LIFE.grant), 80, 395, 26)
                 .anchor(0, 0.5)
                 .name(LayoutTags::goodsCaption(maxLife)));
    root.add(saleButton(maxLife, LIFE_SHOP_MAX_LIFE, 392, 395));
    root.add(caption("A life comes back every 10 minutes.", 270, 300, 17));
    return root;
}

LayoutWidget pageShopPg() {
    return shopWithRows("Apples", art::kIconApple, LayoutTags::AppleShop::APPLES, APPLE_SHOP);
}

LayoutWidget pageShopZs() {
    return shopWithRows("Diamonds", art::kIconDiamond, LayoutTags::DiamondShop::DIAMONDS, DIAMOND_SHOP);
}

// Builds the dialog for one offer. `kind` indexes both the table below and OFFERS without a range
// check, so it must be from 0 to OFFER_KIND_COUNT - 1.
LayoutWidget pageOffer(int kind) {
    struct Offer {
        const char* title;
        const ArtImage& picture;
        const char* detail;
    };
    // The entries must stay in the same order as OFFERS, or a title and picture would appear above
    // another sale's goods and price. The pictures are held by reference, not copied.
    static const Offer offers[OFFER_KIND_COUNT] = {
        {"Extra Moves", art::kBooster0, "at the start of the next level"},
        {"Spoon", art::kBooster1, "ready for the next level"},
        {"Bombs", art::kBooster2, "on the board of the next level"},
        {PROP_NAMES[SPOON].many, art::kProp0, "Each clears one piece"},
        {PROP_NAMES[EAT_BEAN_MAN].many, art::kProp1, "Each eats its way along a row"},
        {PROP_NAMES[MAGIC_STICK].many, art::kProp2, "Each clears one colour"},
        {PROP_NAMES[RUGT].many, art::kProp3, "Goal pieces score more"},
        {PROP_NAMES[RAINBOW_BLOCK].many, art::kProp4, "Each makes a rainbow piece"},
        {"Out of Moves", art::kIconMoves, "Keep playing this level"},
    };
    const Offer& offer = offers[kind];
    const Sale& sale = OFFERS[kind];

    W root = screen();
    root.add(dialog(art::kPanelMedium, 270, 480));
    root.add(ribbon(offer.title, 270, 712));
    root.add(W::image(art::kInsetBox).at(270, 598).name("picture box"));
    // Pictures of different sizes all come out 84 wide: one that is 96 wide is scaled by 0.875.
    root.add(W::image(offer.picture).at(270, 598).scale(84.0 / offer.picture.width));
    root.add(
        caption(goodsText(sale.grant), 270, 508, 30).name(LayoutTags::goodsCaption(LayoutTags::Offer::BUY)));
    root.add(caption(offer.detail, 270, 468, 19));
    // This kind returns early with its own two buttons. "Give up" carries the CLOSE tag that the
    // round cross has on the other offers, and the buy button reads "Free" whatever the sale's
    // currency.
    if (kind == LayoutTags::Offer::MORE_MOVES) {
        // Turning down the last chance ends the level, so it says so instead of a bare cross.
        root.add(bigButton(LayoutTags::Offer::BUY, "Free", Face::Green, 270, 380));
        root.add(bigButton(LayoutTags::Offer::CLOSE, "Give up", Face::Red, 270, 285).scale(0.8));
        return root;
    }
    root.add(closeButton(LayoutTags::Offer::CLOSE, 490, 700));
    // The same choice as in saleButton, but with the big buttons, as the offer has a single sale
    // to show.
    if (sale.currency != NOT_PAID) {
        root.add(bigPriceButton(LayoutTags::Offer::BUY, priceText(sale), currencyIcon(sale), 270, 345));
    } else {
        root.add(bigButton(LayoutTags::Offer::BUY, "Free", Face::Green, 270, 345));
    }
    return root;
}

} // namespace bake
