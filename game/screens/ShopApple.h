#pragma once

#include "game/screens/ShopLayer.h"

// The apple shop: five offers that turn diamonds into apples. Short of diamonds, it opens the
// diamond shop on itself.
class ShopApple : public ShopLayer {
public:
    // The layout of the apple shop opened last while it is open; null once it went away.
    static engine::Widget* pNode;
    static ShopApple* create();
    bool init() override;
    void touchEvent(engine::Ref* sender, int type) override;
};
