#include "game/screens/ShopZuanShi.h"

#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

engine::Widget* ShopZuanShi::pNode = nullptr;
const int ShopZuanShi::CODES[5] = {5, 4, 3, 2, 1};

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
    using namespace LayoutTags;
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == Shop::CLOSE) {
        closeNextFrame();
        return;
    }
    const int row = tag - Shop::FIRST_ROW;
    if (tag >= 0 && row >= 0 && row < Shop::ROW_COUNT) {
        MessageSMS::getInstance()->sendMessage(CODES[row]);
    }
}

void ShopZuanShi::RefreshResult() {
    NodeTool::RefreshTextBMFontNum(pNode, LayoutTags::DiamondShop::DIAMONDS,
                                   GameData::getInstance()->getZuanShiNum());
    GameSelect::RefreshData();
}
