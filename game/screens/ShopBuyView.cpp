#include "game/screens/ShopBuyView.h"

#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/data/GameData.h"
#include "game/screens/FailView.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/screens/ShopLayer.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

namespace {
// Kinds 3..7 request the purchase codes 7..11, kind 8 code 12.
constexpr int FIRST_PROP_CODE = 7;
constexpr int MORE_MOVES_CODE = 12;
} // namespace

engine::Node* SceneFlow::inLevelOffer(int kind) {
    if (kind < ShopBuyView::FIRST_PROP_KIND || kind > ShopBuyView::LAST_PROP_KIND) {
        return nullptr;
    }
    return ShopBuyView::create(kind);
}

engine::Node* SceneFlow::moreMovesOffer() {
    return ShopBuyView::create(ShopBuyView::MORE_MOVES_KIND);
}

ShopBuyView* ShopBuyView::create(int kind) {
    auto* offer = new ShopBuyView();
    if (offer->initWithKind(kind)) {
        offer->autorelease();
        return offer;
    }
    delete offer;
    return nullptr;
}

bool ShopBuyView::initWithKind(int offerKind) {
    if (offerKind < 0 || offerKind >= LayoutTags::Offer::KIND_COUNT) {
        return false;
    }
    // A grant requested before this offer opened must not close it.
    GameRun::isShowTwoView = false;
    kind = offerKind;
    if (!initWithLayout(LayoutTags::Offer::file(kind))) {
        return false;
    }
    rootLayout = _layout;
    for (int tag : {LayoutTags::Offer::CLOSE, LayoutTags::Offer::BUY}) {
        onButton(tag, [this](engine::Ref* sender, int type) { touchEvent(sender, type); });
    }
    return true;
}

void ShopBuyView::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Offer::CLOSE) {
        close();
        return;
    }
    if (tag != LayoutTags::Offer::BUY || _closing || _bought) {
        return;
    }
    if (kind < FIRST_PROP_KIND) {
        buyBooster();
        return;
    }
    // The goods of an in-level offer are granted once; the offer goes away with them.
    _bought = true;
    if (kind <= LAST_PROP_KIND) {
        // The level takes the offer away in its next frame.
        MessageSMS::getInstance()->sendMessage(FIRST_PROP_CODE + kind - FIRST_PROP_KIND);
    } else {
        // Leaves the overlay holding this offer; play goes on with five more moves.
        MessageSMS::getInstance()->sendMessage(MORE_MOVES_CODE);
    }
}

void ShopBuyView::buyBooster() {
    if (GameSelect::isBuyReady[kind]) {
        close(); // nothing left to sell
        return;
    }
    const bool paid = kind == 1 ? ShopLayer::takeApple(SPOON_PRICE)
                                : ShopLayer::takeZuanShi(kind == 0 ? MOVES_PRICE : BOMBS_PRICE);
    if (!paid) {
        if (kind == 1) {
            ShopLayer::openAppleOn(this);
        } else {
            ShopLayer::openZuanShiOn(this);
        }
        return;
    }
    GameSelect::isBuyReady[kind] = true;
    if (kind == 1) {
        GameData::getInstance()->savePropNum(0, 1);
    }
    GameSelect::RefreshData();
    close();
}

void ShopBuyView::close() {
    if (_closing || _bought) {
        return;
    }
    _closing = true;
    if (kind == MORE_MOVES_KIND && GameRun::gameRun && getParent()) {
        if (FailView* failed = FailView::create()) {
            NodeTool::scaleSize(failed);
            getParent()->addChild(failed);
        }
    }
    closeNextFrame();
}
