#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The frame loop as the audio sees it: how many frames were drawn, and timers that belong to no node
// (the SDL_mixer backend opens its device once the first frame is drawn). The director implements it
// and installs it at start-up, so the audio needs nothing above it.
class FrameClock {
public:
    // The installed clock; a program that never installed one stops with a message.
    static FrameClock& get();
    static void install(FrameClock* clock);

    virtual ~FrameClock() = default;
    // Frames finished so far.
    virtual std::uint64_t getTotalFrames() const = 0;
    // A one-shot timer of the scheduler: callback(elapsed) once, delay seconds from the next frame on
    // (0: at the start of the next frame). A key already scheduled is replaced.
    virtual void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) = 0;
    virtual void unschedule(const std::string& key) = 0;
};

} // namespace engine
