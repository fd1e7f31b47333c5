#include "game/level/Teach.h"

bool Teach::teaching = false;

Teach* Teach::create(engine::Node* layout, int lesson) {
    Teach* teach = new Teach();
    if (teach->init(layout, lesson)) {
        teach->autorelease();
        return teach;
    }
    delete teach;
    return nullptr;
}

bool Teach::init(engine::Node*, int) {
    if (!Sprite::init()) {
        return false;
    }
    teaching = true;
    return true;
}

void Teach::removeMySelf() {
    teaching = false;
    removeFromParent();
}
