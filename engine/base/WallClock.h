#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Calendar seconds since 1970-01-01, from time() unless a test has installed its own source.
class WallClock {
public:
    using Source = std::function<std::int64_t()>;

    static std::int64_t now();
    // An empty source restores the system clock.
    static void setSource(Source source);
};

} // namespace engine
