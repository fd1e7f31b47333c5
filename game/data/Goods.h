#pragma once

// What the shops, the offers and the purchases sell, what each costs and what it grants. The shops,
// the offers and the purchase dispatcher charge and grant from these tables, and the baker writes
// every shown price and amount from them, so a button shows what it charges and grants.

// Props 0..4 that the player arms from the level's panel. A prop's number indexes its owned count,
// its panel button, its count label and its in-level offer.
enum PropKind {
    SPOON = 0,
    EAT_BEAN_MAN = 1,
    MAGIC_STICK = 2,
    RUGT = 3,
    RAINBOW_BLOCK = 4,
};
constexpr int PROP_COUNT = 5;

// The names the screens give a prop: one, and more than one.
struct PropName {
    const char* one;
    const char* many;
};
inline constexpr PropName PROP_NAMES[PROP_COUNT] = {
    {"Spoon", "Spoons"},           {"Bean Muncher", "Bean Munchers"}, {"Magic Wand", "Magic Wands"},
    {"Goal Boost", "Goal Boosts"}, {"Rainbow", "Rainbows"},
};

// Boosters 0..2 bought on the map before a level.
enum BoosterKind {
    BOOSTER_MOVES = 0,
    BOOSTER_SPOON = 1,
    BOOSTER_BOMBS = 2,
};
constexpr int BOOSTER_COUNT = 3;

// What a price is paid in. A purchase code is granted in the game with nothing paid.
enum Currency {
    NOT_PAID = 0,
    PAID_IN_DIAMONDS = 1,
    PAID_IN_APPLES = 2,
};

// What a grant gives.
enum GoodsKind {
    GOODS_DIAMONDS,
    GOODS_APPLES,
    GOODS_LIFE,
    GOODS_MAX_LIFE,
    GOODS_PROP,  // of the prop in `prop`
    GOODS_MOVES, // moves added to the level being played
    GOODS_BOMBS, // bombs put on the next level's board
    GOODS_WEAKER_BOSS,
};

struct Grant {
    GoodsKind what;
    int amount;
    int prop; // the prop of GOODS_PROP, else -1
};

// Purchase codes 0..12 and what each grants.
enum PurchaseCode {
    BOSS_HP_CODE = 0,
    FIRST_DIAMOND_CODE = 1, // 1..5
    LAST_DIAMOND_CODE = 5,
    MAX_LIFE_CODE = 6,
    FIRST_PROP_CODE = 7, // 7..11: prop = code - 7
    LAST_PROP_CODE = 11,
    MORE_MOVES_CODE = 12,
};
constexpr int PURCHASE_CODE_COUNT = 13;

inline constexpr Grant PURCHASES[PURCHASE_CODE_COUNT] = {
    {GOODS_WEAKER_BOSS, 3, -1},   {GOODS_DIAMONDS, 20, -1},  {GOODS_DIAMONDS, 44, -1},
    {GOODS_DIAMONDS, 72, -1},     {GOODS_DIAMONDS, 160, -1}, {GOODS_DIAMONDS, 360, -1},
    {GOODS_MAX_LIFE, 1, -1},      {GOODS_PROP, 10, SPOON},   {GOODS_PROP, 8, EAT_BEAN_MAN},
    {GOODS_PROP, 6, MAGIC_STICK}, {GOODS_PROP, 6, RUGT},     {GOODS_PROP, 8, RAINBOW_BLOCK},
    {GOODS_MOVES, 5, -1},
};

constexpr bool isPurchaseCode(int code) {
    return code >= 0 && code < PURCHASE_CODE_COUNT;
}

// One thing a button sells: its price (none for a purchase code) and its goods.
struct Sale {
    Currency currency;
    int price;
    int code; // the purchase code of a sale with currency NOT_PAID, else -1
    Grant grant;
};

// A sale by purchase code.
constexpr Sale purchase(int code) {
    return {NOT_PAID, 0, code, PURCHASES[code]};
}

// The offers of kinds 0..8: boosters 0..2, props 3..7 (prop = kind - 3), five more moves 8.
enum OfferKind {
    FIRST_BOOSTER_OFFER = 0,
    FIRST_PROP_OFFER = 3,
    LAST_PROP_OFFER = 7,
    MORE_MOVES_OFFER = 8,
};
constexpr int OFFER_KIND_COUNT = 9;

inline constexpr Sale OFFERS[OFFER_KIND_COUNT] = {
    {PAID_IN_DIAMONDS, 9, -1, {GOODS_MOVES, 5, -1}},   // five more moves at the start of the next level
    {PAID_IN_APPLES, 200, -1, {GOODS_PROP, 1, SPOON}}, // a spoon ready for the next level
    {PAID_IN_DIAMONDS, 10, -1, {GOODS_BOMBS, 3, -1}},  // three bombs on the next level's board
    purchase(FIRST_PROP_CODE + SPOON),
    purchase(FIRST_PROP_CODE + EAT_BEAN_MAN),
    purchase(FIRST_PROP_CODE + MAGIC_STICK),
    purchase(FIRST_PROP_CODE + RUGT),
    purchase(FIRST_PROP_CODE + RAINBOW_BLOCK),
    purchase(MORE_MOVES_CODE),
};

constexpr int propOffer(int prop) {
    return FIRST_PROP_OFFER + prop;
}

// The five rows of the apple shop and of the diamond shop, top first.
constexpr int SHOP_ROWS = 5;
inline constexpr Sale APPLE_SHOP[SHOP_ROWS] = {
    {PAID_IN_DIAMONDS, 200, -1, {GOODS_APPLES, 21500, -1}},
    {PAID_IN_DIAMONDS, 100, -1, {GOODS_APPLES, 6900, -1}},
    {PAID_IN_DIAMONDS, 50, -1, {GOODS_APPLES, 3300, -1}},
    {PAID_IN_DIAMONDS, 25, -1, {GOODS_APPLES, 1580, -1}},
    {PAID_IN_DIAMONDS, 10, -1, {GOODS_APPLES, 600, -1}},
};
inline constexpr Sale DIAMOND_SHOP[SHOP_ROWS] = {
    purchase(LAST_DIAMOND_CODE),     purchase(LAST_DIAMOND_CODE - 1), purchase(LAST_DIAMOND_CODE - 2),
    purchase(LAST_DIAMOND_CODE - 3), purchase(LAST_DIAMOND_CODE - 4),
};

// The life shop: one life for diamonds, and one more life at most as a purchase.
inline constexpr Sale LIFE_SHOP_ONE_LIFE = {PAID_IN_DIAMONDS, 3, -1, {GOODS_LIFE, 1, -1}};
inline constexpr Sale LIFE_SHOP_MAX_LIFE = purchase(MAX_LIFE_CODE);

// The offer before a boss fight: weaken the boss by a purchase (most), for diamonds, or for apples
// (least); the amount is the boss's damage type once paid for.
inline constexpr Sale BOSS_HP_30 = purchase(BOSS_HP_CODE);
inline constexpr Sale BOSS_HP_60 = {PAID_IN_DIAMONDS, 10, -1, {GOODS_WEAKER_BOSS, 2, -1}};
inline constexpr Sale BOSS_HP_80 = {PAID_IN_APPLES, 350, -1, {GOODS_WEAKER_BOSS, 1, -1}};
