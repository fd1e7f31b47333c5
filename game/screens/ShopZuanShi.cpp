/*
 * Sells diamond packs by sending the touched row's purchase code, while the shown count is redrawn
 * separately through the static RefreshResult.
 */
#include "game/screens/ShopZuanShi.h"

#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"

engine::Widget* ShopZuanShi::pNode = nullptr;

ShopZuanShi* ShopZuanShi::create() {
    return engine::createAutoreleased<ShopZuanShi>();
}

bool ShopZuanShi::init() {
    using namespace LayoutTags;
    if (!initRowShop(DiamondShop::FILE, &pNode)) {
        return false;
    }
    NodeTool::RefreshTextBMFontNum(pNode, DiamondShop::DIAMONDS, GameData::getInstance()->getZuanShiNum());
    return true;
}

void ShopZuanShi::touchEvent(engine::Ref* sender, int type) {
    const int row = endedRow(sender, type);
    // The row indexes DIAMOND_SHOP directly, so -1 must not get through; button 958, for one, is
    // row 2.
    if (row >= 0) {
        MessageSMS::getInstance()->sendMessage(DIAMOND_SHOP[row].code);
    }
}

void ShopZuanShi::RefreshResult() {
    // Being static, this has no shop of its own and reaches the one opened last through pNode.
    NodeTool::RefreshTextBMFontNum(pNode, LayoutTags::DiamondShop::DIAMONDS,
                                   GameData::getInstance()->getZuanShiNum());
    GameSelect::RefreshData();
}
