#pragma once

#include "tools/bake/LayoutWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace bake {

// One layout file and the page that fills it.
struct LayoutPage {
    std::string file; // under the asset folder, "publish/Page_*.json"
    std::function<LayoutWidget()> build;
};

// Every layout the game loads, in a fixed order.
std::vector<LayoutPage> layoutPages();

// The level screens: the panels around the board, the pause menu, the goal banner, the boss
// offer, and the won and failed screens.
LayoutWidget pageGamePt();
LayoutWidget pageGameBoss();
LayoutWidget pageZanting();
LayoutWidget pageTishimubiao();
LayoutWidget pageBoss();
LayoutWidget pageWin();
LayoutWidget pageLose();

// The screens around the levels: the menu, its exit question, the map, its top bar and the
// pre-level dialog.
LayoutWidget pageMenu();
LayoutWidget pageTuichu();
LayoutWidget pageMap();
LayoutWidget pageMap1();
LayoutWidget pageGuanqia();

// The three shops and the offers, by offer kind 0..8.
LayoutWidget pageShopTili();
LayoutWidget pageShopPg();
LayoutWidget pageShopZs();
LayoutWidget pageOffer(int kind);

} // namespace bake
