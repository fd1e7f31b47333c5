#pragma once

// The game's one point of contact with the audio engine: the menu music and the numbered effects.
// Whoever wants a sound calls Audio; nobody else talks to the audio engine.
class Audio {
public:
    static Audio* getInstance();

    // Music is on while this is true. Set by the music switch and by the host's setSoundOn.
    static bool isNoMusic;
    // Sound effects play while this is true: the player's switch, kept with the progress, which the
    // game hands over once the progress is read and whenever the switch changes.
    static bool isEffectsOn;

    // Preloads the button sound, and the menu music while music is on; the menu calls it each time
    // it is built.
    void prepareFengMian();
    // Starts the music from its beginning, looping. While music is off the track is not even loaded:
    // a later switch-on starts it.
    void playFengMianBGM();
    // The music switch: on plays the music again from its beginning (resumes and rewinds it, or
    // starts it if it never played), off pauses.
    void pause(bool on);
    // While the game is away (the window lost its focus) the music is held, and goes on when it is
    // back; the music switch itself is not changed.
    void holdMusic(bool hold);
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

    // Back to no music started, as a fresh process starts (a backend made later may sit at the
    // address of the one the music was started on).
    void forget() { musicBackend = nullptr; }

private:
    Audio() = default;
    // Whether the menu music was handed to the audio engine's current backend (a test or tool that
    // installs a new backend starts with none).
    bool isMusicStarted() const;
    const void* musicBackend = nullptr; // the backend the music was started on
};
