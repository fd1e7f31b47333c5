#pragma once

#include <cstddef>

namespace engine {

// Intrusive reference count. A new object starts with one reference, owned by whoever made it;
// autorelease() hands that reference to the current pool, which drops it at the end of the frame.
// The scene graph retains what it shows, so an autoreleased node that was added to a parent lives on.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Queues one release for the end of the frame; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The create() pattern: allocate, initialise, autorelease; or delete and return null when init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine
