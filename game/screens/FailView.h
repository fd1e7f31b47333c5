#pragma once

#include "engine/scene/Layer.h"
#include "game/screens/LifeClock.h"
#include "game/ui/LayoutTags.h"

namespace engine {
class Ref;
class Widget;
} // namespace engine

// The failed screen, in the overlay pushed over the lost level once the offer of more moves was
// turned down: the level, the lives with the countdown to the next one, and the ways on: retry for
// one life, back to the map, or the life shop.
class FailView : public engine::Layer {
public:
    static FailView* create();
    bool init() override;

    void touchEvent(engine::Ref* sender, int type);
    // The life rule, on this screen's labels.
    void initGetLifeTime();
    void RefreshLifeData();
    void updateTime(float dt);
    void update(float dt) override;

    engine::Widget* rootLayout = nullptr;
    LifeClock lives{LayoutTags::Lose::LIVES, LayoutTags::Lose::COUNTDOWN};
};
