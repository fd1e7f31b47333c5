/*
 * The common part of the shops: it builds the dialog, publishes its layout through a class-wide
 * pointer, translates touches into rows and takes payments. A derived shop calls initShop or
 * initRowShop from its init, then handles presses in touchEvent.
 */
#include "game/screens/ShopLayer.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/screens/ShopApple.h"
#include "game/screens/ShopZuanShi.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

namespace {
const engine::Color3B REASON_COLOUR{200, 40, 30};
}

ShopLayer::~ShopLayer() {
    // A newer shop of the same class may have replaced the pointer, so it is cleared only while it
    // still names this shop's layout. It is unset when the initialisation failed early.
    if (_classWide && *_classWide == _layout) {
        *_classWide = nullptr;
    }
}

bool ShopLayer::initShop(const std::string& layoutFile, engine::Widget** classWide,
                         std::initializer_list<int> buttons) {
    if (!initWithLayout(layoutFile)) {
        return false;
    }
    // Set only once the layout has loaded, so a failed shop leaves the pointer of an open one
    // alone.
    _classWide = classWide;
    *_classWide = _layout;
    for (int tag : buttons) {
        // touchEvent is virtual, so the press reaches the derived shop.
        onButton(tag, [this](engine::Ref* sender, int type) { touchEvent(sender, type); });
    }
    setBackButton(LayoutTags::Shop::CLOSE);
    return true;
}

bool ShopLayer::initRowShop(const std::string& layoutFile, engine::Widget** classWide) {
    using LayoutTags::Shop::FIRST_ROW;
    return initShop(
        layoutFile, classWide,
        {FIRST_ROW, FIRST_ROW + 1, FIRST_ROW + 2, FIRST_ROW + 3, FIRST_ROW + 4, LayoutTags::Shop::CLOSE});
}

// Gives the row whose button was released, counted from 0: the tag FIRST_ROW + 2 gives 2. Anything
// else gives -1, and the close button also starts the closing.
int ShopLayer::endedRow(engine::Ref* sender, int type) {
    using namespace LayoutTags;
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == Shop::CLOSE) {
        closeNextFrame();
        return -1;
    }
    const int row = tag - Shop::FIRST_ROW;
    return tag >= 0 && row >= 0 && row < Shop::ROW_COUNT ? row : -1;
}

void ShopLayer::exitSelf(float) {
    // The removal must be started once only, however often this is called.
    if (_closing) {
        return;
    }
    _closing = true;
    NodeTool::scaleSizeRemoveMySelf(this);
}

bool ShopLayer::takeZuanShi(int price) {
    GameData* data = GameData::getInstance();
    // Taken in the store: a second copy of the game may have spent the diamonds already.
    return data->getZuanShiNum() >= price && data->spendZuanShiNum(price);
}

bool ShopLayer::takeApple(int price) {
    GameData* data = GameData::getInstance();
    return data->getAppleNum() >= price && data->spendAppleNum(price);
}

void ShopLayer::openZuanShiOn(engine::Node* holder) {
    // When the shop cannot be created, nothing opens and the holder stays as it was.
    if (ShopZuanShi* shop = ShopZuanShi::create()) {
        shop->setReason(NO_DIAMONDS);
        shop->openIn(holder, ON_TOP_Z);
    }
}

void ShopLayer::openAppleOn(engine::Node* holder) {
    if (ShopApple* shop = ShopApple::create()) {
        shop->setReason(NO_APPLES);
        shop->openIn(holder, ON_TOP_Z);
    }
}

void ShopLayer::setReason(const std::string& text) {
    // A layout without a text under this tag simply shows no reason.
    if (auto* line = _layout ? dynamic_cast<engine::Text*>(_layout->getChildByTag(LayoutTags::Shop::REASON))
                             : nullptr) {
        line->setString(text);
        line->setTextColor(REASON_COLOUR);
    }
}
