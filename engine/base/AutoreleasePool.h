#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one pending release per autorelease() call. The director drains it at the end of every frame;
// tools that build nodes outside the frame loop drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every queued object once. Objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

} // namespace engine
