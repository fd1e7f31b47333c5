#pragma once

#include "engine/scene/Sprite.h"

// The boss of a boss level, at the top of the screen: its hit points, the damage stage derived
// from them, and its animation. Its entrance, stages and hits come with the boss battle; until then
// it holds the hit points that the panel shows and the win test reads.
class Boss : public engine::Sprite {
public:
    static constexpr int FULL_HP = 160;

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

protected:
    int state = 6;
    int hurtType = 0;
    int hp = 0;
    int maxHp = 0;
};
