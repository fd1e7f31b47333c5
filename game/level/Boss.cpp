#include "game/level/Boss.h"

#include <algorithm>

Boss* Boss::create() {
    return engine::createAutoreleased<Boss>();
}

bool Boss::init() {
    return Sprite::init();
}

void Boss::subBossHp(int n) {
    hp = std::max(0, hp - n);
}
