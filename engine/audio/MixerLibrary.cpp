/*
 * Opens SDL_mixer at run time and keeps its entry points in one table of function pointers. load()
 * fills the table once and records either success or the reason for failure; the other methods
 * jump straight through the table without checking it, which is why a successful load() has to
 * come first. Results, error codes included, pass back unchanged, so callers read them by
 * SDL_mixer's own rules.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL_mixer.h>

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

// SDL_mixer's name for every 2.x release.
const char* const kLibraryName = "libSDL2_mixer-2.0.so.0";

// decltype takes only the function's type from the header and does not use the function itself, so
// the table has the exact signatures while these fields need no link to SDL_mixer.
struct Calls {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_SetSoundFonts) setSoundFonts = nullptr;
    decltype(&Mix_GetSoundFonts) getSoundFonts = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_SetPanning) setPanning = nullptr;
};

// Written by loadLibrary() inside call_once and read after call_once returns, which orders the
// reads after the writes on whichever thread asks.
Calls calls;
std::once_flag loadOnce;
bool loaded = false;
std::string failure;

// The cast target is deduced from the field passed as into, so the symbol gets the type that field
// declares. A missing symbol leaves the field null and its name in failure.
template <typename Function> bool find(void* library, const char* name, Function& into) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into) {
        failure = std::string(kLibraryName) + " has no " + name;
    }
    return into != nullptr;
}

void loadLibrary() {
    // Kept for the life of the process: the music loader's thread may still be in it at exit.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() clears its message when read and may return null, so it is called once and its
        // result kept.
        const char* why = dlerror();
        failure = why ? why : std::string(kLibraryName) + " cannot be loaded";
        return;
    }
    // The && chain stops at the first missing symbol: failure names that one, the fields after it
    // stay null and loaded stays false.
    loaded =
        find(library, "Mix_Init", calls.init) && find(library, "Mix_Quit", calls.quit) &&
        find(library, "Mix_OpenAudio", calls.openAudio) &&
        find(library, "Mix_CloseAudio", calls.closeAudio) &&
        find(library, "Mix_AllocateChannels", calls.allocateChannels) &&
        find(library, "Mix_SetSoundFonts", calls.setSoundFonts) &&
        find(library, "Mix_GetSoundFonts", calls.getSoundFonts) &&
        find(library, "Mix_LoadMUS", calls.loadMusic) && find(library, "Mix_FreeMusic", calls.freeMusic) &&
        find(library, "Mix_PlayMusic", calls.playMusic) && find(library, "Mix_HaltMusic", calls.haltMusic) &&
        find(library, "Mix_PauseMusic", calls.pauseMusic) &&
        find(library, "Mix_ResumeMusic", calls.resumeMusic) &&
        find(library, "Mix_PlayingMusic", calls.playingMusic) &&
        find(library, "Mix_LoadWAV_RW", calls.loadWav) && find(library, "Mix_FreeChunk", calls.freeChunk) &&
        find(library, "Mix_PlayChannelTimed", calls.playChannelTimed) &&
        find(library, "Mix_HaltChannel", calls.haltChannel) && find(library, "Mix_Pause", calls.pause) &&
        find(library, "Mix_Resume", calls.resume) && find(library, "Mix_Volume", calls.volume) &&
        find(library, "Mix_SetPanning", calls.setPanning);
}

} // namespace

bool MixerLibrary::load(std::string* why) {
    // Concurrent callers wait here until the first has finished loading. A failed load counts as
    // done, so later calls report the same reason instead of trying again.
    std::call_once(loadOnce, loadLibrary);
    if (!loaded && why) {
        *why = failure;
    }
    return loaded;
}

int MixerLibrary::init(int flags) {
    return calls.init(flags);
}

void MixerLibrary::quit() {
    calls.quit();
}

int MixerLibrary::openAudio(int frequency, std::uint16_t format, int channels, int chunkSize) {
    return calls.openAudio(frequency, format, channels, chunkSize);
}

void MixerLibrary::closeAudio() {
    calls.closeAudio();
}

int MixerLibrary::allocateChannels(int channels) {
    return calls.allocateChannels(channels);
}

int MixerLibrary::setSoundFonts(const char* paths) {
    return calls.setSoundFonts(paths);
}

const char* MixerLibrary::getSoundFonts() {
    return calls.getSoundFonts();
}

_Mix_Music* MixerLibrary::loadMusic(const char* path) {
    return calls.loadMusic(path);
}

void MixerLibrary::freeMusic(_Mix_Music* music) {
    calls.freeMusic(music);
}

int MixerLibrary::playMusic(_Mix_Music* music, int loops) {
    return calls.playMusic(music, loops);
}

int MixerLibrary::haltMusic() {
    return calls.haltMusic();
}

void MixerLibrary::pauseMusic() {
    calls.pauseMusic();
}

void MixerLibrary::resumeMusic() {
    calls.resumeMusic();
}

// SDL_mixer counts a paused track as playing, so a caller that cares has to track the pause
// itself.
int MixerLibrary::playingMusic() {
    return calls.playingMusic();
}

Mix_Chunk* MixerLibrary::loadWav(SDL_RWops* source, int freeSource) {
    return calls.loadWav(source, freeSource);
}

void MixerLibrary::freeChunk(Mix_Chunk* chunk) {
    calls.freeChunk(chunk);
}

// Mix_PlayChannel is a macro over the timed call in some 2.x releases, with no symbol for dlsym to
// find. The -1 sets no time limit, so the loop count decides when the sound ends.
int MixerLibrary::playChannel(int channel, Mix_Chunk* chunk, int loops) {
    return calls.playChannelTimed(channel, chunk, loops, -1);
}

int MixerLibrary::haltChannel(int channel) {
    return calls.haltChannel(channel);
}

void MixerLibrary::pause(int channel) {
    calls.pause(channel);
}

void MixerLibrary::resume(int channel) {
    calls.resume(channel);
}

int MixerLibrary::volume(int channel, int volume) {
    return calls.volume(channel, volume);
}

int MixerLibrary::setPanning(int channel, std::uint8_t left, std::uint8_t right) {
    return calls.setPanning(channel, left, right);
}

} // namespace engine
