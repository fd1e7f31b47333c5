/*
 * Shows the hero through one child animation and keeps its state in step with the movement played.
 */
#include "game/level/Hero.h"

namespace {
constexpr float ANIM_SCALE = 0.6f;
}

Hero* Hero::create() {
    return engine::createAutoreleased<Hero>();
}

bool Hero::init() {
    if (!Sprite::init()) {
        return false;
    }
    anim = engine::Animation::create("hero");
    // Without the animation the hero still initialises and tracks its state, only unseen.
    if (anim) {
        anim->setScale(ANIM_SCALE);
        addChild(anim);
        anim->setMovementEventHandler([this](engine::Animation* animation, engine::MovementEvent event,
                                             const std::string& name) { bome_end(animation, event, name); });
    }
    setState(IDLE);
    return true;
}

void Hero::setState(int s) {
    state = s;
    if (anim) {
        anim->play(s);
    }
}

void Hero::bome_end(engine::Animation*, engine::MovementEvent event, const std::string&) {
    // The check for FIRING keeps events of the idle movement from restarting it.
    if (event != engine::MovementEvent::Start && state == FIRING) {
        setState(IDLE);
    }
}
