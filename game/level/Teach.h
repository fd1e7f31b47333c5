#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

// The lesson overlay, a child of the level layer with tag 520 while a lesson is shown. During the
// board lesson of the first level only the two pieces inside coverRect can be touched and swapped.
class Teach : public engine::Sprite {
public:
    static constexpr int TAG = 520;

    // A lesson overlay; lesson is the lesson number (-1 for the board lesson).
    static Teach* create(engine::Node* layout, int lesson);
    using engine::Sprite::init;
    virtual bool init(engine::Node* layout, int lesson);

    // Clears teaching and takes the overlay off the level.
    void removeMySelf();

    // A lesson overlay is showing: set when one is initialised, cleared when it is removed.
    static bool teaching;
    // The area left clear: centre (origin.x, origin.y), width and height; all 0 at construction.
    engine::Rect coverRect;
};
