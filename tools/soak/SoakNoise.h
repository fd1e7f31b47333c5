#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace soak {

// The hostile player beside the bot: random taps, drags and back-key presses queued between frames,
// each tap or drag whole within one frame (began, moved, ended), so no touch of its own is left open
// when the bot starts a drag. Fixed by its seed.
class SoakNoise {
public:
    explicit SoakNoise(std::uint64_t seed)
        : _random(seed * 6364136223846793005ull + 1442695040888963407ull) {}

    // Queues this frame's noise: touchChance in 1/1000 of a frame for a tap or drag somewhere on the
    // 540 x 960 screen, backChance likewise for a back key. Returns how many events were queued.
    int queue(int touchChance, int backChance);

    // Where touches begin: the whole screen (an empty rectangle, the default), or the board alone,
    // so that the noise plays on the board rather than pressing the level's pause button, which
    // would stop the level under its menu for good.
    void setArea(const engine::Rect& area) { _area = area; }

    std::uint64_t touches() const { return _touches; }
    std::uint64_t backKeys() const { return _backKeys; }

private:
    // 0 .. bound-1.
    int next(int bound);

    std::uint64_t _random;
    std::uint64_t _touches = 0;
    std::uint64_t _backKeys = 0;
    engine::Rect _area;
};

} // namespace soak
