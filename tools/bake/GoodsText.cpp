/*
 * Turns the game's sale and grant records into the short texts and icons that price buttons and
 * offers show. The functions keep no state: goodsShortText handles one special case and leaves the
 * rest to goodsText, which uses groupedNumber for currency amounts.
 */
#include "tools/bake/GoodsText.h"

namespace bake {

std::string priceText(const Sale& sale) {
    return sale.currency == NOT_PAID ? std::string() : std::to_string(sale.price);
}

// Anything not paid in apples gets the diamond, a NOT_PAID sale included, so check the currency
// first.
const art::ArtImage& currencyIcon(const Sale& sale) {
    return sale.currency == PAID_IN_APPLES ? art::kIconApple : art::kIconDiamond;
}

std::string groupedNumber(int value) {
    std::string digits = std::to_string(value);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. With three digits the loop does not run. Characters are counted, so the
    // value must not be negative.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string goodsText(const Grant& grant) {
    const std::string count = std::to_string(grant.amount);
    switch (grant.what) {
    case GOODS_DIAMONDS:
    case GOODS_APPLES:
        return groupedNumber(grant.amount);
    case GOODS_LIFE:
        return "+" + count + (grant.amount == 1 ? " Life" : " Lives");
    case GOODS_MAX_LIFE:
        return "+" + count + " Max lives";
    case GOODS_PROP:
        // prop is used as an index into PROP_NAMES, so it must be valid for this kind of grant.
        return count + " " + (grant.amount == 1 ? PROP_NAMES[grant.prop].one : PROP_NAMES[grant.prop].many);
    case GOODS_MOVES:
        return "+" + count + " Moves";
    case GOODS_BOMBS:
        return count + (grant.amount == 1 ? " Bomb" : " Bombs");
    // This grant has no text and yields an empty string.
    case GOODS_WEAKER_BOSS:
        break;
    }
    return "";
}

std::string goodsShortText(const Grant& grant) {
    if (grant.what == GOODS_PROP && grant.amount == 1) {
        return PROP_NAMES[grant.prop].one;
    }
    return goodsText(grant);
}

} // namespace bake
