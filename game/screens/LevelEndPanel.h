#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Widget;
} // namespace engine

// The offer of five more moves, in the overlay pushed over a level whose moves ran out, until the
// shops sell them: taking it grants the moves at once; turning it down opens the failed screen in
// the same overlay.
class LevelEndPanel : public engine::Layer {
public:
    static LevelEndPanel* create();
    bool init() override;

    void touchEvent(engine::Ref* sender, int type);

private:
    engine::Widget* _layout = nullptr;
};
