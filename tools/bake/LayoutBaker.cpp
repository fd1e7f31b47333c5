#include "tools/bake/LayoutBaker.h"

#include "tools/bake/LayoutPages.h"
#include "tools/bake/TextFile.h"

namespace bake {

std::vector<LayoutPage> layoutPages() {
    std::vector<LayoutPage> pages = {
        {"publish/Page_menu.json", pageMenu},
        {"publish/Page_tuichu.json", pageTuichu},
        {"publish/Page_map.json", pageMap},
        {"publish/Page_map1.json", pageMap1},
        {"publish/Page_guanqia.json", pageGuanqia},
        {"publish/Page_game_pt.json", pageGamePt},
        {"publish/Page_game_boss.json", pageGameBoss},
        {"publish/Page_zanting.json", pageZanting},
        {"publish/Page_tishimubiao.json", pageTishimubiao},
        {"publish/Page_boss.json", pageBoss},
        {"publish/Page_win.json", pageWin},
        {"publish/Page_lose.json", pageLose},
        {"publish/Page_shop_tili.json", pageShopTili},
        {"publish/Page_shop_pg.json", pageShopPg},
        {"publish/Page_shop_zs.json", pageShopZs},
    };
    // Offer kinds 0..7 are files 1..8; the failure offer (kind 8) is file 10.
    for (int kind = 0; kind <= 8; ++kind) {
        const int number = kind == 8 ? 10 : kind + 1;
        pages.push_back({"publish/Page_erji_goumai" + std::to_string(number) + ".json",
                         [kind] { return pageOffer(kind); }});
    }
    return pages;
}

bool bakeLayouts(const std::string& root) {
    for (const LayoutPage& page : layoutPages()) {
        if (!writeTextFile(root + "/" + page.file, page.build().document())) {
            return false;
        }
    }
    return true;
}

} // namespace bake
