#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The engine-wide audio front: one music track and one-shot effects, forwarded to the installed
// backend. Until a backend is installed, the first call installs the platform's own (SDL_mixer on
// the desktop, Web Audio in the browser), so the game has sound with no set-up; tests install a
// RecordingBackend before the game starts.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Takes ownership; null drops the current backend (the next call installs the platform's own).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The installed backend (installing the default one if there is none).
    AudioBackend& getBackend();
    // The installed backend, or null; never installs one.
    AudioBackend* peekBackend() const { return _backend.get(); }

    void preloadMusic(const std::string& file) { getBackend().preloadMusic(file); }
    void playMusic(const std::string& file, bool loop) { getBackend().playMusic(file, loop); }
    void pauseMusic() { getBackend().pauseMusic(); }
    void resumeMusic() { getBackend().resumeMusic(); }
    void rewindMusic() { getBackend().rewindMusic(); }
    void stopMusic() { getBackend().stopMusic(); }
    bool isMusicPlaying() { return getBackend().isMusicPlaying(); }

    void preloadEffect(const std::string& file) { getBackend().preloadEffect(file); }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return getBackend().playEffect(file, loop, pitch, pan, gain);
    }
    void pauseAllEffects() { getBackend().pauseAllEffects(); }
    void resumeAllEffects() { getBackend().resumeAllEffects(); }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine() = default;
    // The backend used until one is set: the platform's own (AudioEngineSdl.cpp on the desktop, the
    // web platform's AudioEngineWeb.cpp in the browser).
    static std::unique_ptr<AudioBackend> makeDefaultBackend();
    std::unique_ptr<AudioBackend> _backend;
};

} // namespace engine
