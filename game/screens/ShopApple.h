#pragma once

#include "game/screens/ShopLayer.h"

// The apple shop: five offers that turn diamonds into apples. Short of diamonds, it opens the
// diamond shop on itself.
class ShopApple : public ShopLayer {
public:
    // The layout of the apple shop opened last while it is open; null once it went away.
    static engine::Widget* pNode;
    // Diamonds and apples of the offers, top row first.
    static const int PRICES[5];
    static const int APPLES[5];

    static ShopApple* create();
    bool init() override;
    void touchEvent(engine::Ref* sender, int type) override;
};
