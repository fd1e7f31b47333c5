#pragma once

#include "game/screens/ShopLayer.h"

// The life shop: one life for 3 diamonds (above the cap too), and a purchase that raises the most
// lives by one. Short of diamonds, it opens the diamond shop on itself.
class ShopTiLi : public ShopLayer {
public:
    // The layout of the life shop opened last while it is open; null once it went away.
    static engine::Widget* pNode;

    static ShopTiLi* create();
    bool init() override;
    void touchEvent(engine::Ref* sender, int type) override;
};
