#pragma once

#include "engine/base/Types.h"

namespace engine {

// How the design area is fitted into the window: what the renderer and the nodes read of the
// director's show-all fitting. The director implements it and installs it at start-up; the folders
// below the director reach it only through this.
class ScreenFitting {
public:
    // The installed fitting; a program that never installed one stops with a message.
    static const ScreenFitting& get();
    static void install(const ScreenFitting* fitting);

    virtual ~ScreenFitting() = default;
    // The design size (the "win size" of every position in the game).
    virtual Size getWinSize() const = 0;
    // The window's drawable size in pixels.
    virtual Size getFrameSize() const = 0;
    // Pixels per design unit.
    virtual float getFitScale() const = 0;
    // Where the design area's bottom-left corner sits in the window (pixels from the left and bottom).
    virtual Vec2 getLetterboxOffset() const = 0;
};

} // namespace engine
