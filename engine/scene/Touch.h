/*
 * Tracks one pointer by its start, previous and current location. All three begin equal; each
 * moveTo shifts the current location into the previous one, so their difference is the latest
 * step, and the start stays put.
 */
#pragma once

#include "engine/base/Types.h"

namespace engine {

// One finger (or the mouse) in design units.
class Touch {
public:
    Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _location(location) {}
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _location;
};

} // namespace engine
