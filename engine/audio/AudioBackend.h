#pragma once

#include <string>

namespace engine {

// What plays the sound: one music track and any number of effects. The engine-wide front,
// AudioEngine, forwards to one installed backend, so tests can put a recording one in its place.
// File names are asset names, looked up through the search folders. No call ever fails loudly:
// a file that cannot be played is reported once by the backend and the call does nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Loads the track ahead of playMusic so that starting it does not stall a frame.
    virtual void preloadMusic(const std::string& file) = 0;
    // Replaces the current track and starts it from its beginning, unpaused.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Starts the current track again from its beginning; a paused track stays paused.
    virtual void rewindMusic() = 0;
    virtual void stopMusic() = 0;
    // True while a track plays and is not paused.
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // pitch 1 is the recorded pitch, pan -1 (left) .. 1 (right), gain 0 .. 1.
    // Returns an id > 0 for the started effect, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

} // namespace engine
