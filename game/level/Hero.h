#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Sprite.h"

// The hero of a boss level, at the top left: every piece removed from the board becomes one of its
// bullets, which it fires at the boss.
class Hero : public engine::Sprite {
public:
    static constexpr int IDLE = 0;
    static constexpr int FIRING = 1;

    static Hero* create();
    bool init() override;

    virtual int getBulletNum() const { return bulletNum; }
    virtual void setBulletNum(int value) { bulletNum = value; }
    void addBulletNum(int n) { bulletNum += n; }
    // Stores s and plays movement s.
    void setState(int s);
    int getState() const { return state; }
    void bome_end(engine::Animation* animation, engine::MovementEvent event, const std::string& movementName);

protected:
    int state = IDLE;
    int bulletNum = 0;
    engine::Animation* anim = nullptr;
};
