/*
 * Sells apples for diamonds on top of ShopLayer, which loads the layout, routes the buttons and
 * takes the payment.
 */
#include "game/screens/ShopApple.h"

#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/data/Goods.h"
#include "game/screens/GameSelect.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"

engine::Widget* ShopApple::pNode = nullptr;

ShopApple* ShopApple::create() {
    return engine::createAutoreleased<ShopApple>();
}

bool ShopApple::init() {
    using namespace LayoutTags;
    if (!initRowShop(AppleShop::FILE, &pNode)) {
        return false;
    }
    NodeTool::RefreshTextBMFontNum(pNode, AppleShop::APPLES, GameData::getInstance()->getAppleNum());
    return true;
}

void ShopApple::touchEvent(engine::Ref* sender, int type) {
    const int row = endedRow(sender, type);
    // Below 0 there is nothing to sell; a press on the close button also ends here, with the
    // closing already requested by endedRow.
    if (row < 0) {
        return;
    }
    // Payment comes first, so a failed one grants no apples; the shop stays open for another try.
    if (!takeZuanShi(APPLE_SHOP[row].price)) {
        openZuanShiOn(this);
        return;
    }
    GameData::getInstance()->saveAppleNum(APPLE_SHOP[row].grant.amount);
    NodeTool::RefreshTextBMFontNum(_layout, LayoutTags::AppleShop::APPLES,
                                   GameData::getInstance()->getAppleNum());
    GameSelect::RefreshData();
}
