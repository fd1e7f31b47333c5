/*
 * Runs an offer from its layout to its purchase or refusal. Boosters (kinds 0..2) are paid for
 * here in apples or diamonds and marked as ready, while the other kinds send their code to
 * MessageSMS. The flags _bought and _closing let an offer end only once.
 */
#include "game/screens/ShopBuyView.h"

#include "game/app/SceneFlow.h"
#include "game/data/GameData.h"
#include "game/level/GameRun.h"
#include "game/screens/FailView.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MessageSMS.h"
#include "game/screens/ShopLayer.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

ShopBuyView* ShopBuyView::create(int kind) {
    auto* offer = new ShopBuyView();
    if (offer->initWithKind(kind)) {
        offer->autorelease();
        return offer;
    }
    // Not yet autoreleased, so a failed offer has to be deleted by hand.
    delete offer;
    return nullptr;
}

bool ShopBuyView::initWithKind(int offerKind) {
    if (offerKind < 0 || offerKind >= OFFER_KIND_COUNT) {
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
    setBackButton(LayoutTags::Offer::CLOSE);
    setFirstButton(LayoutTags::Offer::BUY);
    return true;
}

void ShopBuyView::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Offer::CLOSE) {
        close();
        return;
    }
    // The offer can still receive touches between its end and its removal; these flags keep such a
    // press from buying again.
    if (tag != LayoutTags::Offer::BUY || _closing || _bought) {
        return;
    }
    if (kind < FIRST_PROP_KIND) {
        buyBooster();
        return;
    }
    // The goods of an in-level offer are granted once; the offer goes away with them: the level
    // takes a prop offer away in its next frame, and five more moves leave the overlay holding
    // this offer.
    _bought = true;
    MessageSMS::getInstance()->sendMessage(OFFERS[kind].code);
}

void ShopBuyView::buyBooster() {
    // For a booster, kind is also its index in isBuyReady, so kind 2 reads flag 2. A booster
    // already waiting to be used is not charged for twice.
    if (GameSelect::isBuyReady[kind]) {
        close(); // nothing left to sell
        return;
    }
    const Sale& sale = OFFERS[kind];
    const bool inApples = sale.currency == PAID_IN_APPLES;
    const bool paid = inApples ? ShopLayer::takeApple(sale.price) : ShopLayer::takeZuanShi(sale.price);
    // Nothing has been granted yet and the offer stays open beneath the shop, so the player can
    // press buy again after stocking up.
    if (!paid) {
        if (inApples) {
            ShopLayer::openAppleOn(this);
        } else {
            ShopLayer::openZuanShiOn(this);
        }
        return;
    }
    // This flag is what ScreenFlow's takeBoughtBooster later reads and clears.
    GameSelect::isBuyReady[kind] = true;
    if (sale.grant.what == GOODS_PROP) {
        GameData::getInstance()->savePropNum(sale.grant.prop, sale.grant.amount);
    }
    GameSelect::RefreshData();
    close();
}

void ShopBuyView::close() {
    // _bought matters here too: without it, a close press just after buying more moves would still
    // bring up the failed screen.
    if (_closing || _bought) {
        return;
    }
    _closing = true;
    // The failed screen goes to the parent, because a child of this offer would disappear with it.
    // Without a running level or a parent, the offer just closes.
    if (kind == MORE_MOVES_KIND && GameRun::gameRun && getParent()) {
        if (FailView* failed = FailView::create()) {
            NodeTool::scaleSize(failed);
            getParent()->addChild(failed);
        }
    }
    closeNextFrame();
}
