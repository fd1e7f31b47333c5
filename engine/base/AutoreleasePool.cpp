#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) {
        _objects.push_back(object);
    }
}

void AutoreleasePool::drain() {
    // Swap first: a destructor that autoreleases something queues it for the next drain instead of
    // growing the list being walked.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
