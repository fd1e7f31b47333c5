/*
 * Turns the page functions into layout files on disk. One function lists each file name with the
 * function that builds its content, and the other walks that list, so a page is built only when
 * its turn to be written comes.
 */
#include "tools/bake/LayoutBaker.h"

#include "game/ui/LayoutTags.h"
#include "tools/bake/LayoutPages.h"
#include "tools/bake/TextFile.h"

namespace bake {

std::vector<LayoutPage> layoutPages() {
    std::vector<LayoutPage> pages = {
        {LayoutTags::Menu::FILE, pageMenu},
        {LayoutTags::Exit::FILE, pageTuichu},
        {LayoutTags::Map::FILE, pageMap},
        {LayoutTags::MapBar::FILE, pageMap1},
        {LayoutTags::PreLevel::FILE, pageGuanqia},
        {LayoutTags::GamePanel::FILE, pageGamePt},
        {LayoutTags::BossPanel::FILE, pageGameBoss},
        {LayoutTags::Pause::FILE, pageZanting},
        {LayoutTags::GoalBanner::FILE, pageTishimubiao},
        {LayoutTags::BossOffer::FILE, pageBoss},
        {LayoutTags::Win::FILE, pageWin},
        {LayoutTags::Lose::FILE, pageLose},
        {LayoutTags::LifeShop::FILE, pageShopTili},
        {LayoutTags::AppleShop::FILE, pageShopPg},
        {LayoutTags::DiamondShop::FILE, pageShopZs},
    };
    // The offers share one page function. The lambda copies `kind` because it runs after this loop
    // has ended.
    for (int kind = 0; kind < LayoutTags::Offer::KIND_COUNT; ++kind) {
        pages.push_back({LayoutTags::Offer::file(kind), [kind] { return pageOffer(kind); }});
    }
    return pages;
}

bool bakeLayouts(const std::string& root) {
    for (const LayoutPage& page : layoutPages()) {
        // The first failed write ends the run; files written before it are left in place.
        if (!writeTextFile(root + "/" + page.file, page.build().document())) {
            return false;
        }
    }
    return true;
}

} // namespace bake
