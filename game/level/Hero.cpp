#include "game/level/Hero.h"

Hero* Hero::create() {
    return engine::createAutoreleased<Hero>();
}

bool Hero::init() {
    return Sprite::init();
}
