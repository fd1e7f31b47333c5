#include "game/screens/ShopBuyView.h"

#include "engine/base/Log.h"
#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/SceneKit.h"

engine::Node* SceneFlow::inLevelOffer(int kind) {
    return ShopBuyView::create(kind);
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
    if (offerKind < FIRST_PROP_KIND || offerKind > LAST_PROP_KIND) {
        return false;
    }
    // A grant requested before this offer opened must not close it.
    GameRun::isShowTwoView = false;
    kind = offerKind;
    if (!initWithLayout(LayoutTags::Offer::file(kind))) {
        return false;
    }
    for (int tag : {LayoutTags::Offer::CLOSE, LayoutTags::Offer::BUY}) {
        onButton(tag, [this](engine::Ref* sender, int type) { touchEvent(sender, type); });
    }
    return true;
}

void ShopBuyView::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Offer::CLOSE) {
        closeNextFrame();
    } else if (tag == LayoutTags::Offer::BUY) {
        engine::Log::warnOnce("ShopBuyView.buy", "The prop offers sell nothing until the shops open.");
    }
}
