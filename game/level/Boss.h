#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Sprite.h"

// The boss of a boss level, at the top of the screen: its hit points, the damage stage derived
// from them at every change of state, and its animation, whose movements follow the stage.
class Boss : public engine::Sprite {
public:
    static constexpr int FULL_HP = 160;
    // Animation states: idle, hit (back to idle when its movement ends), the entrance.
    static constexpr int IDLE = 0;
    static constexpr int HIT = 1;
    static constexpr int ENTRANCE = 6;

    static Boss* create();
    bool init() override;

    virtual int getHurtType() const { return hurtType; }
    virtual void setHurtType(int value) { hurtType = value; }
    virtual int getHp() const { return hp; }
    virtual void setHp(int value) { hp = value; }
    virtual int getMaxHp() const { return maxHp; }
    virtual void setMaxHp(int value) { maxHp = value; }
    // Hit points - n, not below 0.
    void subBossHp(int n);
    // Weakens the boss to 100, 80, 60 or 30 % of its maximum for type 0..3 (another type keeps the
    // hit points), then goes idle.
    void setHurtTypeHp(int type);
    // Recomputes the damage stage from the hit points, then plays the movement of state s.
    void setState(int s);
    int getState() const { return state; }
    void bome_end(engine::Animation* animation, engine::MovementEvent event, const std::string& movementName);

    // Where the boss stands once its entrance is over.
    static engine::Vec2 restingPlace() { return engine::Vec2(430, 880); }

protected:
    int state = ENTRANCE;
    int hurtType = 0;
    int hp = 0;
    int maxHp = 0;
    engine::Animation* anim = nullptr;
};
