/*
 * Holds the process-wide fitting that install sets and get returns.
 */
#include "engine/render/ScreenFitting.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Borrowed, never deleted here: the fitting must outlive its use through get.
const ScreenFitting* g_installed = nullptr;
}

const ScreenFitting& ScreenFitting::get() {
    if (!g_installed) {
        Log::message("no screen fitting installed: the director installs it at start-up");
        std::abort();
    }
    return *g_installed;
}

void ScreenFitting::install(const ScreenFitting* fitting) {
    g_installed = fitting;
}

} // namespace engine
