#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Sound through SDL_mixer. The device is opened on the first call, not at construction, so a
// program that never makes a sound never touches the audio device. With no device it says so once
// and every call does nothing. MIDI plays through FluidSynth with Debian's General MIDI soundfont;
// MP3 and WAV are decoded by SDL_mixer itself. Pitch is accepted and ignored: SDL_mixer plays at
// the recorded rate only.
class SdlMixerBackend : public AudioBackend {
public:
    struct Options {
        // SDL audio driver to open ("" lets SDL choose, honouring SDL_AUDIODRIVER). Takes effect
        // only while no one else holds SDL's audio subsystem.
        std::string driver;
        // Soundfont for MIDI ("" takes /usr/share/sounds/sf2/FluidR3_GM.sf2 or default-GM.sf2).
        std::string soundFont;
    };

    SdlMixerBackend();
    explicit SdlMixerBackend(Options options);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the device if that was not tried yet; true when sound can play.
    bool open();
    bool isSilent() const { return _state == State::Silent; }
    // Whether any part of the process holds SDL's audio subsystem (tests check the silent path left it
    // closed).
    static bool isAudioSubsystemActive();

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    enum class State { Closed, Open, Silent };

    _Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    void close();

    Options _options;
    State _state = State::Closed;
    // Failed loads are kept as null so a bad file is tried, and reported, once.
    std::map<std::string, _Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    _Mix_Music* _current = nullptr;
    bool _currentLoop = false;
    unsigned _nextEffectId = 1;
};

} // namespace engine
