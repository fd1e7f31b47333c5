#pragma once

#include <string>

#include "game/data/Campaign.h"
#include "game/data/Goods.h"

// The files the game loads and the tags it finds in them, written once: the game looks them up, the
// asset baker writes them, and the asset tests check them. A widget tag is that of a direct child of
// the layout's root unless its comment says otherwise.
namespace LayoutTags {

// The main menu, "publish/Page_menu.json", shown inside the menu's scene file.
namespace Menu {
constexpr const char* FILE = "publish/Page_menu.json";
constexpr int START = 7;
constexpr int SHOP = 8; // hidden
constexpr int HELP = 9;
constexpr int DAILY = 10; // hidden
constexpr int EXIT = 11;
constexpr int MORE = 12; // hidden
constexpr int MUSIC = 1840;
constexpr int SOUND = 1841; // the sound effects' switch
} // namespace Menu

// The menu's scene file: the opening animation, the menu's layout and the scenery behind it.
namespace MenuScene {
constexpr const char* FILE = "publish/fm-c.json";
constexpr int OPENING = 10006;
constexpr int MENU = 10007;
constexpr int SCENERY = 10012;
} // namespace MenuScene

// The exit confirmation.
namespace Exit {
constexpr const char* FILE = "publish/Page_tuichu.json";
constexpr int CONFIRM = 52;
constexpr int CANCEL = 48;
} // namespace Exit

// The scrolling map: one button per level, 156 + level (0..LAST_LEVEL).
namespace Map {
constexpr const char* FILE = "publish/Page_map.json";
constexpr int FIRST_LEVEL = 156;
constexpr int LEVEL_COUNT = ::LEVEL_COUNT;
constexpr int HEIGHT = 3840;
constexpr int levelButton(int level) {
    return FIRST_LEVEL + level;
}
} // namespace Map

// The map's top bar.
namespace MapBar {
constexpr const char* FILE = "publish/Page_map1.json";
constexpr int MENU = 152;
constexpr int LIFE_SHOP = 153;
constexpr int APPLE_SHOP = 154;
constexpr int DIAMOND_SHOP = 155;
constexpr int COUNTDOWN = 1275;
constexpr int LIVES = 1276;
constexpr int APPLES = 1277;
constexpr int DIAMONDS = 1279;
} // namespace MapBar

// The pre-level dialog with its three boosters (0 five more moves, 1 a spoon, 2 bombs).
namespace PreLevel {
constexpr const char* FILE = "publish/Page_guanqia.json";
constexpr int LEVEL = 1280;
constexpr int PLAY = 245;
constexpr int FIRST_BUY = 246;   // 246 + booster
constexpr int FIRST_SHOWN = 255; // 255 + 2 x booster, lit once bought
constexpr int CLOSE = 696;
constexpr int buyButton(int booster) {
    return FIRST_BUY + booster;
}
constexpr int shownImage(int booster) {
    return FIRST_SHOWN + 2 * booster;
}
} // namespace PreLevel

// Both level panels: the pause button and the five prop buttons with their counts.
namespace LevelPanel {
constexpr int PAUSE = 61;
constexpr int PROP_COUNT = ::PROP_COUNT;
constexpr int FIRST_PROP = 63;         // 63 + 2 x prop
constexpr int FIRST_PROP_LABEL = 1014; // 1014 + 2 x prop
constexpr int propButton(int prop) {
    return FIRST_PROP + 2 * prop;
}
constexpr int propLabel(int prop) {
    return FIRST_PROP_LABEL + 2 * prop;
}
} // namespace LevelPanel

// The panel of a normal level.
namespace GamePanel {
constexpr const char* FILE = "publish/Page_game_pt.json";
constexpr int LEVEL = 1010;
constexpr int SCORE_PERCENT = 1294;
constexpr int SCORE_BAR = 72;
constexpr int STARS[3] = {75, 77, 79};
constexpr int MOVES = 1295;
} // namespace GamePanel

// The panel of a boss level.
namespace BossPanel {
constexpr const char* FILE = "publish/Page_game_boss.json";
constexpr int LEVEL = 1675;
constexpr int MOVES = 1013;
constexpr int MOVES_BAR = 100;
constexpr int BOSS_HP = 1011;
constexpr int BOSS_HP_BAR = 105;
} // namespace BossPanel

// The pause menu.
namespace Pause {
constexpr const char* FILE = "publish/Page_zanting.json";
constexpr int RESUME = 773;
constexpr int MAP = 942;
constexpr int HELP = 944; // hidden
constexpr int MUSIC = 946;
constexpr int SOUND = 947; // the sound effects' switch
} // namespace Pause

// The goal banner: a holder, and inside it the banner on which the goals are drawn.
namespace GoalBanner {
constexpr const char* FILE = "publish/Page_tishimubiao.json";
constexpr int HOLDER = 106;
constexpr int BANNER = 107; // a child of HOLDER
} // namespace GoalBanner

// The offer to weaken the boss before play.
namespace BossOffer {
constexpr const char* FILE = "publish/Page_boss.json";
constexpr int FIGHT = 767;
constexpr int HP_30 = 768;
constexpr int HP_60 = 769;
constexpr int HP_80 = 770;
} // namespace BossOffer

// The won screen.
namespace Win {
constexpr const char* FILE = "publish/Page_win.json";
constexpr int CONTINUE = 738;
constexpr int LEVEL = 1281;
constexpr int SCORE = 1282;
constexpr int APPLES = 1284;
} // namespace Win

// The failed screen.
namespace Lose {
constexpr const char* FILE = "publish/Page_lose.json";
constexpr int LIFE_SHOP = 738;
constexpr int RETRY = 759;
constexpr int MAP = 761;
constexpr int LEVEL = 1502;
constexpr int LIVES = 1287;
constexpr int COUNTDOWN = 1285;
} // namespace Lose

// The name of the text that shows what the sale behind a button grants: "goods 956".
inline std::string goodsCaption(int buttonTag) {
    return "goods " + std::to_string(buttonTag);
}

// What every shop shares: its close button, the line saying why it opened, and (the apple and
// diamond shops) its five offers, top to bottom.
namespace Shop {
constexpr int REASON = 952; // why the shop opened, empty when the player opened it
constexpr int CLOSE = 954;
constexpr int FIRST_ROW = 956; // 956..960
constexpr int ROW_COUNT = 5;
} // namespace Shop

namespace LifeShop {
constexpr const char* FILE = "publish/Page_shop_tili.json";
constexpr int MAX_LIFE = 980;
constexpr int ONE_LIFE = 982;
constexpr int LIVES = 1290;
} // namespace LifeShop

namespace AppleShop {
constexpr const char* FILE = "publish/Page_shop_pg.json";
constexpr int APPLES = 1292;
} // namespace AppleShop

namespace DiamondShop {
constexpr const char* FILE = "publish/Page_shop_zs.json";
constexpr int DIAMONDS = 1288;
} // namespace DiamondShop

// The offers of kinds 0..8: boosters 0..2, props 3..7 (prop = kind - 3), five more moves 8.
namespace Offer {
constexpr int KIND_COUNT = OFFER_KIND_COUNT;
constexpr int MORE_MOVES = MORE_MOVES_OFFER;
constexpr int BUY = 501;
constexpr int CLOSE = 305;
// Kinds 0..7 are files 1..8; the offer of more moves is file 10.
inline std::string file(int kind) {
    return "publish/Page_erji_goumai" + std::to_string(kind == MORE_MOVES ? 10 : kind + 1) + ".json";
}
} // namespace Offer

// Tags of nodes that the level scene adds at run time.
namespace LevelScene {
constexpr int PROP_OFFER = 233;
constexpr int LESSON = 520;
constexpr int GOAL_PANEL = 2122;
constexpr int BOSS_OFFER = 2123;
constexpr int PROP_PROMPT = 2124; // "Tap a piece" while a prop is armed
constexpr int HERO_SHOT = 4000;
constexpr int FIRST_GOAL_COUNT = 300; // 300 + goal
constexpr int goalCount(int goal) {
    return FIRST_GOAL_COUNT + goal;
}
// Beside each count, what the goal asks ("/10"); over each icon, the tick of a goal met.
constexpr int goalTarget(int goal) {
    return FIRST_GOAL_COUNT + 10 + goal;
}
constexpr int goalTick(int goal) {
    return FIRST_GOAL_COUNT + 20 + goal;
}
} // namespace LevelScene

} // namespace LayoutTags
