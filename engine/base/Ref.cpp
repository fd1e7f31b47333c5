/*
 * Moves the count for retain and release, deleting the object at zero; autorelease leaves the
 * count alone and only registers the object with the pool.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of an object that is being destroyed");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of an object with no reference left");
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
