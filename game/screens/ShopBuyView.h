#pragma once

#include "game/ui/ModalDialog.h"

// An offer shown where the player lacks something. This first cut holds the in-level offers of the
// five props (kinds 3..7): its close button takes it away on the next frame; its buy button does
// nothing yet, as the purchases that grant the props come with the shops.
class ShopBuyView : public ModalDialog {
public:
    static constexpr int FIRST_PROP_KIND = 3;
    static constexpr int LAST_PROP_KIND = 7;

    // A new offer of kind; null for a kind this cut does not offer, or when its layout is missing.
    static ShopBuyView* create(int kind);
    bool initWithKind(int kind);
    int getKind() const { return kind; }

    void touchEvent(engine::Ref* sender, int type);

protected:
    int kind = -1;
};
