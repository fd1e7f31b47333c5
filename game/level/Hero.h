#pragma once

#include "engine/scene/Sprite.h"

// The hero of a boss level, at the top left: every piece removed from the board becomes one of its
// bullets, which it fires at the boss. Its firing comes with the boss battle.
class Hero : public engine::Sprite {
public:
    static Hero* create();
    bool init() override;

    virtual int getBulletNum() const { return bulletNum; }
    virtual void setBulletNum(int value) { bulletNum = value; }

protected:
    int state = 0;
    int bulletNum = 0;
};
