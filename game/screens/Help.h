#pragma once

#include "engine/scene/Layer.h"

// The help picture over the dimmed menu: it pops in, takes every touch, and any release closes it,
// as do the back key and Enter.
class Help : public engine::Layer {
public:
    static constexpr int PICTURE_TAG = 2013;

    static Help* create();
    bool init() override;
    void update(float dt) override;

    bool TouchBegan(engine::Touch* touch, engine::Event* event);
    void TouchEnd(engine::Touch* touch, engine::Event* event);
    // Shrinks the page away; a second call while it shrinks does nothing.
    void close();

private:
    bool _closing = false;
};
