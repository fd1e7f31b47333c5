#pragma once

#include "game/data/Goods.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class Widget;
}

// An offer shown where the player lacks something: the three boosters of the pre-level dialog
// (kinds 0..2), a prop that has run out in a level (kinds 3..7, prop = kind - 3), and five more
// moves when a level is about to be lost (kind 8). Short of the price, a booster offer opens the
// shop that sells what is missing and stays; turning down the offer of more moves opens the failed
// screen in its place.
class ShopBuyView : public ModalDialog {
public:
    static constexpr int FIRST_PROP_KIND = FIRST_PROP_OFFER;
    static constexpr int LAST_PROP_KIND = LAST_PROP_OFFER;
    static constexpr int MORE_MOVES_KIND = MORE_MOVES_OFFER;

    // A new offer of kind 0..8; null for another kind, or when its layout is missing.
    static ShopBuyView* create(int kind);
    bool initWithKind(int kind);
    int getKind() const { return kind; }
    // Whether node is an offer of five more moves: what the level end shows before the failed screen.
    static bool isMoreMovesOffer(const engine::Node* node) {
        auto* offer = dynamic_cast<const ShopBuyView*>(node);
        return offer && offer->kind == MORE_MOVES_KIND;
    }

    void touchEvent(engine::Ref* sender, int type);

    // -1 until the initialisation sets it.
    int kind = -1;
    // The offer's layout.
    engine::Widget* rootLayout = nullptr;

private:
    // The buy button of a booster offer.
    void buyBooster();
    // Closes the offer on the next frame; turning down more moves puts the failed screen in its place.
    void close();
    bool _closing = false;
    bool _bought = false;
};
