#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/audio/FrameClock.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The small font first: it loads in a fraction of the time and memory of the full one.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

bool fileExists(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        return false;
    }
    SDL_RWclose(rw);
    return true;
}

std::string chooseSoundFont(const std::string& wanted) {
    if (!wanted.empty()) {
        return wanted;
    }
    for (const char* path : kSoundFonts) {
        if (fileExists(path)) {
            return path;
        }
    }
    return std::string();
}

// Address space this process may still take, in bytes, under its limit (ulimit -v); -1 with none.
long long addressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    const bool read = std::fscanf(statm, "%lld", &pages) == 1;
    std::fclose(statm);
    if (!read) {
        return -1;
    }
    const long long used = pages * sysconf(_SC_PAGESIZE);
    return static_cast<long long>(limit.rlim_cur) - used;
}

// "" when a track at path can be loaded; else why not. A MIDI track loads the whole soundfont into
// the synthesizer, which does not survive running out of memory half way: it is not tried when
// the address space left under the process's limit is plainly too small for it.
std::string roomFor(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const char* soundFonts = MixerLibrary::getSoundFonts();
    if ((extension != "mid" && extension != "midi") || !soundFonts) {
        return "";
    }
    const long long left = addressSpaceLeft();
    std::error_code error;
    const auto size = std::filesystem::file_size(soundFonts, error);
    // The synthesizer keeps the samples and its own tables: about three times the file, and room to run.
    constexpr long long MARGIN = 64LL * 1024 * 1024;
    if (left < 0 || error || left >= 3 * static_cast<long long>(size) + MARGIN) {
        return "";
    }
    return "too little memory left for the soundfont " + std::string(soundFonts) + " (" +
           std::to_string(left / (1024 * 1024)) + " MB left under the process's limit)";
}

// The full path of an asset, or "" after reporting it once.
std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warnOnce(file, "audio: " + file + ": missing");
    }
    return path;
}

bool isMidi(const std::string& file) {
    const std::string ending = ".mid";
    return file.size() > ending.size() &&
           file.compare(file.size() - ending.size(), ending.size(), ending) == 0;
}

const char* const kDeferredTimer = "SdlMixerBackend.afterFirstFrame";
// Seconds after the first frame that the mixer's libraries start loading.
constexpr float kOpeningSeconds = 0.25f;

int loopsFor(bool loop) {
    return loop ? -1 : 0;
}

} // namespace

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::SdlMixerBackend(Options options) : _options(std::move(options)) {}

SdlMixerBackend::~SdlMixerBackend() {
    if (!_deferred.empty()) {
        FrameClock::get().unschedule(kDeferredTimer);
    }
    if (_libraryLoader.joinable()) {
        _libraryLoader.join();
    }
    close();
}

bool SdlMixerBackend::defer(std::function<void()> call) {
    if (!_options.openAfterFirstFrame || _runningDeferred || _state != State::Closed ||
        (_deferred.empty() && FrameClock::get().getTotalFrames() > 0)) {
        return false;
    }
    if (_deferred.empty()) {
        FrameClock::get().scheduleOnce([this](float) { runDeferred(); }, 0.0f, kDeferredTimer);
    }
    _deferred.push_back(std::move(call));
    return true;
}

void SdlMixerBackend::runDeferred() {
    const auto again = [this](float delay) {
        FrameClock::get().scheduleOnce([this](float) { runDeferred(); }, delay, kDeferredTimer);
    };
    if (FrameClock::get().getTotalFrames() == 0) {
        again(0.0f); // fired inside the first frame, before it was drawn: once more, at the next
        return;
    }
    if (!_libraryLoaded) {
        if (!_libraryLoader.joinable() && !_waitedPastOpening) {
            // The first frames of the opening are left alone: the libraries' mapping would compete
            // with their drawing for the process's memory map.
            _waitedPastOpening = true;
            again(kOpeningSeconds);
            return;
        }
        if (!_libraryLoader.joinable()) {
            _libraryLoader = std::thread([this] {
                MixerLibrary::load(nullptr); // a failure is reported when the audio opens
                _libraryLoaded = true;
            });
        }
        again(0.0f);
        return;
    }
    if (_libraryLoader.joinable()) {
        _libraryLoader.join();
    }
    std::vector<std::function<void()>> calls;
    calls.swap(_deferred);
    _runningDeferred = true;
    for (const auto& call : calls) {
        call();
    }
    _runningDeferred = false;
}

bool SdlMixerBackend::open() {
    if (_state != State::Closed) {
        return _state == State::Open;
    }
    _state = State::Silent;

    std::string why;
    if (!MixerLibrary::load(&why)) {
        Log::warnOnce("audio-device", "audio: no mixer (" + why + "); running silent");
        return false;
    }
    if (!_options.driver.empty()) {
        // Above SDL_AUDIODRIVER, which a plain hint would not override.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, _options.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!_options.driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initResult < 0) {
        Log::warnOnce("audio-device",
                      std::string("audio: no device (") + SDL_GetError() + "); running silent");
        return false;
    }

    std::string soundFont = chooseSoundFont(_options.soundFont);
    if (!soundFont.empty()) {
        // SDL_mixer hands this path to FluidSynth when it opens a MIDI file.
        MixerLibrary::setSoundFonts(soundFont.c_str());
    }
    MixerLibrary::init(MIX_INIT_MP3 | MIX_INIT_OGG); // MIDI only when a track needs the synthesizer
    // SDL picks its sample converters on its first conversion, with no lock; picked here, before the
    // mixer's thread and the music loader's exist, two first conversions at once (an effect loaded
    // while a track starts) cannot race it and fail ("No conversion from source format to float").
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 2, 22050, AUDIO_F32SYS, 2, 44100);

    if (MixerLibrary::openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        Log::warnOnce("audio-device",
                      std::string("audio: no device (") + SDL_GetError() + "); running silent");
        MixerLibrary::quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    MixerLibrary::allocateChannels(16);
    _state = State::Open;
    return true;
}

void SdlMixerBackend::close() {
    if (_loader.joinable()) {
        _loader.join(); // a track being loaded finishes first
    }
    if (_state != State::Open) {
        _state = State::Closed;
        return;
    }
    MixerLibrary::haltMusic();
    MixerLibrary::haltChannel(-1);
    for (auto& entry : _music) {
        if (entry.second) {
            MixerLibrary::freeMusic(entry.second);
        }
    }
    for (auto& entry : _chunks) {
        if (entry.second) {
            MixerLibrary::freeChunk(entry.second);
        }
    }
    _music.clear();
    _chunks.clear();
    _current = nullptr;
    _currentFile.clear();
    _wantPlaying = false;
    MixerLibrary::closeAudio();
    MixerLibrary::quit();
    _midiReady = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _state = State::Closed;
}

std::string SdlMixerBackend::musicFileFor(const std::string& file) {
    if (isMidi(file)) {
        std::string rendered = file.substr(0, file.size() - 4) + ".ogg";
        if (!FileUtils::getInstance().fullPathForFilename(rendered).empty()) {
            return rendered;
        }
    }
    return file;
}

bool SdlMixerBackend::requestMusic(const std::string& file) {
    auto found = _music.find(file);
    if (found != _music.end()) {
        return found->second != nullptr;
    }
    if (_musicLoading.count(file) != 0) {
        return true;
    }
    const std::string playable = musicFileFor(file);
    std::string path = resolve(playable);
    if (path.empty()) {
        _music[file] = nullptr;
        return false;
    }
    if (isMidi(playable) && !_midiReady) {
        _midiReady = true;
        if ((MixerLibrary::init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
            Log::warnOnce("audio-midi", std::string("audio: MIDI unavailable (") + SDL_GetError() + ")");
        }
    }
    _musicLoading.insert(file);
    _toLoad.emplace_back(file, path);
    if (!_loaderBusy) {
        if (_loader.joinable()) {
            _loader.join(); // finished: it cleared _loaderBusy under the lock as its last step
        }
        _loaderBusy = true;
        try {
            _loader = std::thread([this] { loadQueuedMusic(); });
        } catch (const std::system_error& error) {
            // No thread can start (tight memory, a process limit): the music stays silent, the
            // game plays on.
            _loaderBusy = false;
            for (const auto& queued : _toLoad) {
                _music[queued.first] = nullptr;
                _musicLoading.erase(queued.first);
                Log::warnOnce(queued.first, "audio: " + queued.first +
                                                ": cannot be loaded (no thread to load it: " + error.what() +
                                                "); playing on without it");
            }
            _toLoad.clear();
            return false;
        }
    }
    return true;
}

void SdlMixerBackend::loadQueuedMusic() {
    for (;;) {
        std::pair<std::string, std::string> next;
        {
            std::lock_guard<std::mutex> lock(_musicMutex);
            if (_toLoad.empty()) {
                _loaderBusy = false;
                return;
            }
            next = _toLoad.front();
            _toLoad.pop_front();
        }
        std::string why = roomFor(next.second);
        Mix_Music* loaded = why.empty() ? MixerLibrary::loadMusic(next.second.c_str()) : nullptr;
        if (why.empty() && !loaded) {
            why = SDL_GetError();
        }
        std::lock_guard<std::mutex> lock(_musicMutex);
        _music[next.first] = loaded;
        _musicLoading.erase(next.first);
        if (!loaded) {
            Log::warnOnce(next.first, "audio: " + next.first + ": cannot be played (" + why + ")");
        }
        if (next.first == _currentFile && _wantPlaying && !_current) {
            if (loaded) {
                startCurrent();
            } else {
                _wantPlaying = false;
            }
        }
    }
}

void SdlMixerBackend::startCurrent() {
    _current = _music[_currentFile];
    if (MixerLibrary::playMusic(_current, loopsFor(_currentLoop)) < 0) {
        Log::warnOnce(_currentFile, "audio: " + _currentFile + ": cannot be played (" + SDL_GetError() + ")");
        _wantPlaying = false;
        return;
    }
    if (_paused) {
        MixerLibrary::pauseMusic();
    }
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end()) {
        return found->second;
    }
    Mix_Chunk* loaded = nullptr;
    std::string path = resolve(file);
    if (!path.empty()) {
        // The stream is closed here rather than by SDL_mixer, which leaks it when it cannot
        // recognise the format.
        SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
        if (stream) {
            loaded = MixerLibrary::loadWav(stream, 0);
            SDL_RWclose(stream);
        }
        if (!loaded) {
            Log::warnOnce(file, "audio: " + file + ": cannot be played (" + SDL_GetError() + ")");
        }
    }
    _chunks[file] = loaded;
    return loaded;
}

void SdlMixerBackend::preloadMusic(const std::string& file) {
    if (defer([this, file] { preloadMusic(file); })) {
        return;
    }
    if (open()) {
        std::lock_guard<std::mutex> lock(_musicMutex);
        requestMusic(file);
    }
}

void SdlMixerBackend::playMusic(const std::string& file, bool loop) {
    if (defer([this, file, loop] { playMusic(file, loop); })) {
        return;
    }
    if (!open()) {
        return;
    }
    std::lock_guard<std::mutex> lock(_musicMutex);
    MixerLibrary::haltMusic();
    _currentFile = file;
    _current = nullptr;
    _currentLoop = loop;
    _paused = false;
    _wantPlaying = requestMusic(file);
    if (_wantPlaying && _musicLoading.count(file) == 0) {
        startCurrent(); // loaded before
    }
}

void SdlMixerBackend::pauseMusic() {
    if (defer([this] { pauseMusic(); })) {
        return;
    }
    if (open()) {
        std::lock_guard<std::mutex> lock(_musicMutex);
        _paused = true;
        MixerLibrary::pauseMusic();
    }
}

void SdlMixerBackend::resumeMusic() {
    if (defer([this] { resumeMusic(); })) {
        return;
    }
    if (open()) {
        std::lock_guard<std::mutex> lock(_musicMutex);
        _paused = false;
        MixerLibrary::resumeMusic();
    }
}

void SdlMixerBackend::rewindMusic() {
    if (defer([this] { rewindMusic(); })) {
        return;
    }
    if (!open()) {
        return;
    }
    std::lock_guard<std::mutex> lock(_musicMutex);
    if (!_current) {
        return; // not started yet: it will start from its beginning
    }
    // Restarting works for every format; Mix_RewindMusic does not for every MIDI player.
    MixerLibrary::haltMusic();
    MixerLibrary::playMusic(_current, loopsFor(_currentLoop));
    if (_paused) {
        MixerLibrary::pauseMusic();
    }
}

void SdlMixerBackend::stopMusic() {
    if (defer([this] { stopMusic(); })) {
        return;
    }
    if (open()) {
        std::lock_guard<std::mutex> lock(_musicMutex);
        MixerLibrary::haltMusic();
        _current = nullptr;
        _currentFile.clear();
        _wantPlaying = false;
    }
}

bool SdlMixerBackend::isMusicPlaying() const {
    if (_state != State::Open) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_musicMutex);
    if (!_wantPlaying || _paused) {
        return false;
    }
    return !_current || MixerLibrary::playingMusic() != 0; // still loading counts as playing
}

void SdlMixerBackend::preloadEffect(const std::string& file) {
    if (defer([this, file] { preloadEffect(file); })) {
        return;
    }
    if (open()) {
        chunk(file);
    }
}

unsigned SdlMixerBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (defer([this, file, loop, pitch, pan, gain] { playEffect(file, loop, pitch, pan, gain); })) {
        return 0;
    }
    if (!open()) {
        return 0;
    }
    Mix_Chunk* sound = chunk(file);
    if (!sound) {
        return 0;
    }
    int channel = MixerLibrary::playChannel(-1, sound, loopsFor(loop));
    if (channel < 0) {
        // Every channel is busy: grow the mixer rather than drop the effect.
        int channels = MixerLibrary::allocateChannels(-1);
        if (channels < 64) {
            MixerLibrary::allocateChannels(channels * 2);
            channel = MixerLibrary::playChannel(-1, sound, loopsFor(loop));
        }
        if (channel < 0) {
            return 0;
        }
    }
    float g = std::clamp(gain, 0.0f, 1.0f);
    MixerLibrary::volume(channel, static_cast<int>(g * MIX_MAX_VOLUME + 0.5f));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(p <= 0 ? 255 : 255 * (1 - p));
    auto right = static_cast<Uint8>(p >= 0 ? 255 : 255 * (1 + p));
    MixerLibrary::setPanning(channel, left, right);
    return _nextEffectId++;
}

void SdlMixerBackend::pauseAllEffects() {
    if (defer([this] { pauseAllEffects(); })) {
        return;
    }
    if (open()) {
        MixerLibrary::pause(-1);
    }
}

void SdlMixerBackend::resumeAllEffects() {
    if (defer([this] { resumeAllEffects(); })) {
        return;
    }
    if (open()) {
        MixerLibrary::resume(-1);
    }
}

bool SdlMixerBackend::isAudioSubsystemActive() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

} // namespace engine
