/*
 * Holds one process-wide pointer to the node services; get aborts the program while it is null,
 * and install takes no ownership.
 */
#include "engine/scene/NodeServices.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
NodeServices* g_installed = nullptr;
}

NodeServices& NodeServices::get() {
    if (!g_installed) {
        Log::message("no node services installed: the director installs them at start-up");
        std::abort();
    }
    return *g_installed;
}

void NodeServices::install(NodeServices* services) {
    g_installed = services;
}

} // namespace engine
