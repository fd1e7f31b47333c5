#pragma once

#include "game/screens/ShopLayer.h"

// The diamond shop: five diamond packs, each a purchase code granted at once.
class ShopZuanShi : public ShopLayer {
public:
    // The layout of the diamond shop opened last while it is open; null once it went away.
    static engine::Widget* pNode;

    static ShopZuanShi* create();
    bool init() override;
    void touchEvent(engine::Ref* sender, int type) override;
    // After diamonds were granted: the open diamond shop's count, if one is open, and the open map.
    static void RefreshResult();
};
