#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace engine {

// SDL_mixer, loaded when the audio first opens rather than with the program: its decoders and the
// MIDI synthesizer pull in a score of shared libraries (about a third of the launch's loading),
// and the audio opens only after the first frame is on the screen. Each call is SDL_mixer's own of
// the same name; none may be made before `load()` has returned true.
class MixerLibrary {
public:
    // True once the library is loaded (the first call loads it); false, with why, when it cannot be.
    static bool load(std::string* why);

    static int init(int flags);
    static void quit();
    static int openAudio(int frequency, std::uint16_t format, int channels, int chunkSize);
    static void closeAudio();
    static int allocateChannels(int channels);
    static int setSoundFonts(const char* paths);
    static const char* getSoundFonts();

    static _Mix_Music* loadMusic(const char* path);
    static void freeMusic(_Mix_Music* music);
    static int playMusic(_Mix_Music* music, int loops);
    static int haltMusic();
    static void pauseMusic();
    static void resumeMusic();
    static int playingMusic();

    static Mix_Chunk* loadWav(SDL_RWops* source, int freeSource);
    static void freeChunk(Mix_Chunk* chunk);
    static int playChannel(int channel, Mix_Chunk* chunk, int loops);
    static int haltChannel(int channel);
    static void pause(int channel);
    static void resume(int channel);
    static int volume(int channel, int volume);
    static int setPanning(int channel, std::uint8_t left, std::uint8_t right);
};

} // namespace engine
