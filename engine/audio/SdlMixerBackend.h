#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Sound through SDL_mixer. The device is opened on the first call, not at construction, so a
// program that never makes a sound never touches the audio device. With no device it says so once
// and every call does nothing. MIDI plays through FluidSynth with a small General MIDI soundfont
// from Debian, unless a rendering of the track lies beside it (the same name ending in ".ogg"):
// then the rendering loops instead, for a fraction of the synthesizer's memory and processor
// time, and no soundfont is loaded. MP3, Ogg Vorbis and WAV are decoded by SDL_mixer itself.
// Pitch is accepted and ignored: SDL_mixer plays at the recorded rate only.
// Music tracks load on a thread of their own (a MIDI track loads its soundfont, which takes longer
// than a frame): playMusic returns at once, the track starts when it is loaded, and meanwhile the
// music calls act on what will play (a pause before the track is ready starts it paused).
class SdlMixerBackend : public AudioBackend {
public:
    struct Options {
        // SDL audio driver to open ("" lets SDL choose, honouring SDL_AUDIODRIVER). Takes effect
        // only while no one else holds SDL's audio subsystem.
        std::string driver;
        // Soundfont for MIDI ("" takes the first of /usr/share/sounds/sf2/TimGM6mb.sf2, FluidR3_GM.sf2
        // and default-GM.sf2 that exists).
        std::string soundFont;
        // Calls made before the director's first frame is finished wait for the next frame, so
        // that opening the device and loading sounds never delay the first picture (the window).
        bool openAfterFirstFrame = false;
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
    // The asset that plays for the music file `file`: its rendering when a MIDI track has one.
    static std::string musicFileFor(const std::string& file);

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

    // With openAfterFirstFrame, before the first frame is finished: keeps call for later, makes
    // sure a timer runs the kept calls after that frame, and returns true.
    bool defer(std::function<void()> call);
    void runDeferred();

    // Starts loading a track on the loading thread unless it is loaded or loading; false when the
    // file is missing (reported) or failed before. Called with _musicMutex held.
    bool requestMusic(const std::string& file);
    // The loading thread: loads queued tracks until none is left.
    void loadQueuedMusic();
    // Starts the current track, loaded, from its beginning. Called with _musicMutex held.
    void startCurrent();
    Mix_Chunk* chunk(const std::string& file);
    void close();

    Options _options;
    State _state = State::Closed;
    // Everything of the music below is shared with the loading thread.
    mutable std::mutex _musicMutex;
    // Failed loads are kept as null so a bad file is tried, and reported, once.
    std::map<std::string, _Mix_Music*> _music;
    std::set<std::string> _musicLoading;                     // queued or being loaded
    std::deque<std::pair<std::string, std::string>> _toLoad; // file, full path
    std::thread _loader;
    bool _loaderBusy = false;
    std::string _currentFile;       // what playMusic asked for; "" after stopMusic
    _Mix_Music* _current = nullptr; // set once the current track has started
    bool _currentLoop = false;
    bool _wantPlaying = false; // the current track plays, or starts when loaded
    bool _paused = false;
    std::map<std::string, Mix_Chunk*> _chunks;
    unsigned _nextEffectId = 1;
    std::vector<std::function<void()>> _deferred;
    bool _runningDeferred = false;
    // The calls deferred past the first frame wait for SDL_mixer, loaded on a thread of its own, so
    // that loading its libraries does not hold a frame either.
    std::thread _libraryLoader;
    std::atomic<bool> _libraryLoaded{false};
    bool _waitedPastOpening = false;
    bool _midiReady = false; // the MIDI player was set up (a track without a rendering)
};

} // namespace engine
