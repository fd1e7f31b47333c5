// Every test binary runs headless, however it is started (through CTest or by hand): SDL's dummy
// video and audio drivers unless the caller chose others.
#include <cstdlib>

namespace {
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
