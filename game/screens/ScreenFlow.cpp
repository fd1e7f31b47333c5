/*
 * Connects SceneFlow's table of callbacks to the concrete screens, so that code asking for a
 * scene, an offer or a purchase needs no knowledge of their classes. Installing builds no screen;
 * each callback does its work only when it is called.
 */
#include "game/screens/ScreenFlow.h"

#include "game/app/SceneFlow.h"
#include "game/data/Goods.h"
#include "game/level/GameRun.h"
#include "game/level/LevelRules.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MenuLayer.h"
#include "game/screens/MessageSMS.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/Total.h"

namespace {

engine::Scene* levelScene(int level) {
    // createScene takes no level number, so the level has to be set before the call.
    GameRun::curlev = level;
    return GameRun::createScene();
}

engine::Node* inLevelOffer(int kind) {
    // Booster offers (0..2) and the offer of more moves (8) are turned down here, although
    // ShopBuyView::create would accept them.
    if (kind < ShopBuyView::FIRST_PROP_KIND || kind > ShopBuyView::LAST_PROP_KIND) {
        return nullptr;
    }
    return ShopBuyView::create(kind);
}

bool takeBoughtBooster(int booster) {
    if (booster < 0 || booster >= BOOSTER_COUNT || !GameSelect::isBuyReady[booster]) {
        return false;
    }
    // Clearing the flag uses the purchase up: a second call for the same booster returns false
    // until it is bought again.
    GameSelect::isBuyReady[booster] = false;
    return true;
}

// Installs the table and the level's rules before main() runs, so every program that links the game
// has its screens and plays by the rules.
const bool installedAtStart = (ScreenFlow::install(), true);

} // namespace

void ScreenFlow::install() {
    (void)installedAtStart;
    SceneFlow::Screens screens;
    screens.menuScene = [] { return MenuLayer::scene(); };
    screens.mapScene = [] { return GameSelect::createScene(); };
    screens.levelScene = levelScene;
    screens.wonScreen = []() -> engine::Node* { return Total::create(); };
    screens.moreMovesOffer = []() -> engine::Node* {
        return ShopBuyView::create(ShopBuyView::MORE_MOVES_KIND);
    };
    screens.inLevelOffer = inLevelOffer;
    screens.sendPurchase = [](int code) { MessageSMS::getInstance()->sendMessage(code); };
    screens.takeBoughtBooster = takeBoughtBooster;
    screens.setMenuShowsExit = [](bool show) { MenuLayer::isShowExit = show; };
    SceneFlow::install(screens);
    LevelRules::install();
}
