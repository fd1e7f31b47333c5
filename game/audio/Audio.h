#pragma once

// The game's one point of contact with the audio engine: the menu music and the numbered effects.
// Whoever wants a sound calls Audio; nobody else talks to the audio engine.
class Audio {
public:
    static Audio* getInstance();

    // Music is on while this is true. Set by the music switch and by the host's setSoundOn.
    static bool isNoMusic;

    // Preloads the menu music and the button sound; the menu calls it each time it is built.
    void prepareFengMian();
    // Starts the music from its beginning, looping; pauses it at once while music is off, so that a
    // later switch-on can resume it.
    void playFengMianBGM();
    // The music switch: on resumes and rewinds (the music plays again from its beginning), off pauses.
    void pause(bool on);
    // Plays effect index (0..19) once; any other index plays nothing.
    void playEffect(int index);
    void palyStarEffect();
    // Called by every button when first touched; plays no sound.
    void playBtnM();

    static constexpr int EFFECT_COUNT = 20;
    static const char* const effectFiles[EFFECT_COUNT];
    static constexpr const char* MUSIC_FILE = "Music/scene.mid";
    static constexpr const char* BUTTON_FILE = "Music/btn.mp3";
    static constexpr const char* STAR_FILE = "Music/winstar.mp3";

private:
    Audio() = default;
};
