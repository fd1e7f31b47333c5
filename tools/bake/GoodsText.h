#pragma once

#include <string>

#include "game/data/Goods.h"
#include "tools/bake/ArtNames.h"

namespace bake {

// The texts that the shops, the offers and the pre-level dialog show for a sale, written from the
// game's own table of what each sale charges and grants.

// The amount a price button shows: "200"; empty for a purchase, whose button says "Free".
std::string priceText(const Sale& sale);
// The picture of the price's currency.
const art::ArtImage& currencyIcon(const Sale& sale);
// What the sale grants: "21,500" (diamonds or apples beside their icon), "+5 Moves", "1 Spoon",
// "10 Spoons", "3 Bombs", "+1 Life", "+1 Max lives".
std::string goodsText(const Grant& grant);
// The same, for a single prop without its count: "Spoon".
std::string goodsShortText(const Grant& grant);
// 21500 as "21,500".
std::string groupedNumber(int value);

} // namespace bake
