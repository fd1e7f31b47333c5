/*
 * Asks the installed source on each call, or time() when none is set; one static holds the source
 * for the whole program.
 */
#include "engine/base/WallClock.h"

#include <ctime>

namespace engine {

namespace {

WallClock::Source& source() {
    static WallClock::Source s;
    return s;
}

} // namespace

std::int64_t WallClock::now() {
    const Source& s = source();
    if (s) {
        return s();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

void WallClock::setSource(Source s) {
    source() = std::move(s);
}

} // namespace engine
