#include "game/screens/ShopApple.h"

#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/screens/GameSelect.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

engine::Widget* ShopApple::pNode = nullptr;
const int ShopApple::PRICES[5] = {200, 100, 50, 25, 10};
const int ShopApple::APPLES[5] = {21500, 6900, 3300, 1580, 600};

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
    using namespace LayoutTags;
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == Shop::CLOSE) {
        closeNextFrame();
        return;
    }
    const int row = tag - Shop::FIRST_ROW;
    if (tag < 0 || row < 0 || row >= Shop::ROW_COUNT) {
        return;
    }
    if (!takeZuanShi(PRICES[row])) {
        openZuanShiOn(this);
        return;
    }
    GameData::getInstance()->saveAppleNum(APPLES[row]);
    NodeTool::RefreshTextBMFontNum(_layout, AppleShop::APPLES, GameData::getInstance()->getAppleNum());
    GameSelect::RefreshData();
}
