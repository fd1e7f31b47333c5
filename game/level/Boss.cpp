/*
 * Keeps a boss's hit points and shows them through an animation whose hurt stage, 0 to 3, follows
 * from the share left. setState works out the stage and plays the matching movement, and bome_end
 * brings the boss back to idle when a movement ends. subBossHp changes only the number, so the
 * look follows at the next setState.
 */
#include "game/level/Boss.h"

#include <algorithm>

Boss* Boss::create() {
    return engine::createAutoreleased<Boss>();
}

bool Boss::init() {
    if (!Sprite::init()) {
        return false;
    }
    // A missing "boss" description leaves the boss unseen; its hit points still decide the level.
    anim = engine::Animation::create("boss");
    if (anim) {
        addChild(anim);
        anim->setMovementEventHandler([this](engine::Animation* animation, engine::MovementEvent event,
                                             const std::string& name) { bome_end(animation, event, name); });
    }
    setState(state);
    return true;
}

void Boss::subBossHp(int n) {
    hp = std::max(0, hp - n);
}

// Puts hp at the top of the stage's band: with maxHp 200, type 2 gives 120, which setState maps
// back to stage 2. A type outside 0 to 3 leaves hp alone, and setState then overwrites it.
void Boss::setHurtTypeHp(int type) {
    static const int percent[4] = {100, 80, 60, 30};
    hurtType = type;
    if (type >= 0 && type < 4) {
        hp = maxHp * percent[type] / 100;
    }
    setState(IDLE);
}

void Boss::setState(int s) {
    if (hp > maxHp * 80 / 100) {
        hurtType = 0;
    } else if (hp > maxHp * 60 / 100) {
        hurtType = 1;
    } else if (hp > maxHp * 30 / 100) {
        hurtType = 2;
    } else {
        hurtType = 3;
    }
    state = s;
    if (!anim) {
        return;
    }
    if (state == ENTRANCE) {
        anim->play(ENTRANCE);
        return;
    }
    // Stages 0 and 1 share movements 0 and 1; stage 2 plays 2 and 3, stage 3 plays 4 and 5.
    static const int idleMovement[4] = {0, 0, 2, 4};
    anim->play(idleMovement[hurtType] + (state == HIT ? 1 : 0));
}

void Boss::bome_end(engine::Animation*, engine::MovementEvent event, const std::string&) {
    if (event == engine::MovementEvent::Complete) {
        if (state == ENTRANCE) {
            setState(IDLE);
            setPosition(restingPlace());
        }
        if (state == HIT) {
            setState(IDLE);
        }
    } else if (event == engine::MovementEvent::LoopComplete && state == HIT) {
        setState(IDLE);
    }
}
