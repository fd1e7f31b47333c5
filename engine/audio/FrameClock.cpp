/*
 * Holds the one clock pointer that install() sets and get() dereferences; the pointer is borrowed,
 * so nothing here deletes the clock.
 */
#include "engine/audio/FrameClock.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
FrameClock* g_installed = nullptr;
}

FrameClock& FrameClock::get() {
    if (!g_installed) {
        Log::message("no frame clock installed: the director installs it at start-up");
        std::abort();
    }
    return *g_installed;
}

void FrameClock::install(FrameClock* clock) {
    g_installed = clock;
}

} // namespace engine
