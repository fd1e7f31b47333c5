/*
 * Sells a life for diamonds and a higher life cap for a purchase code: touchEvent pays first, then
 * grants, then redraws the lives here and on the map.
 */
#include "game/screens/ShopTiLi.h"

#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/data/Goods.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

engine::Widget* ShopTiLi::pNode = nullptr;

ShopTiLi* ShopTiLi::create() {
    return engine::createAutoreleased<ShopTiLi>();
}

bool ShopTiLi::init() {
    using namespace LayoutTags;
    if (!initShop(LifeShop::FILE, &pNode, {Shop::CLOSE, LifeShop::MAX_LIFE, LifeShop::ONE_LIFE})) {
        return false;
    }
    NodeTool::RefreshTextBMFontNum(pNode, LifeShop::LIVES, GameData::getInstance()->getLifeNum());
    return true;
}

void ShopTiLi::touchEvent(engine::Ref* sender, int type) {
    using namespace LayoutTags;
    const int tag = SceneKit::endedButtonTag(sender, type);
    GameData* data = GameData::getInstance();
    if (tag == Shop::CLOSE) {
        closeNextFrame();
    } else if (tag == LifeShop::MAX_LIFE) {
        MessageSMS::getInstance()->sendMessage(LIFE_SHOP_MAX_LIFE.code);
        // _layout is this shop's own, while pNode follows the life shop opened last.
        NodeTool::RefreshTextBMFontNum(_layout, LifeShop::LIVES, data->getLifeNum());
        GameSelect::RefreshData();
    } else if (tag == LifeShop::ONE_LIFE) {
        // Payment comes before the grant: with 2 diamonds against a price of 3, nothing is taken,
        // no life is added, and the diamond shop opens on this one, which stays open for another
        // try.
        if (!takeZuanShi(LIFE_SHOP_ONE_LIFE.price)) {
            openZuanShiOn(this);
            return;
        }
        data->saveLifeNum(LIFE_SHOP_ONE_LIFE.grant.amount);
        NodeTool::RefreshTextBMFontNum(_layout, LifeShop::LIVES, data->getLifeNum());
        GameSelect::RefreshData();
    }
}
