/*
 * Plays the looping menu music and the one-shot effects, each under its own switch. The music
 * switch is a shared flag that other code may set directly, which by itself starts or stops
 * nothing; the methods here act on it when called. Starting the track records the audio backend in
 * use, and the later pause and resume decisions compare against that record.
 */
#include "game/audio/Audio.h"

#include "engine/audio/AudioEngine.h"

bool Audio::isNoMusic = true;
bool Audio::isEffectsOn = true;

// The position is the number passed to playEffect: 0 is erase1, 19 is combo4. Reordering the list
// changes what callers hear.
const char* const Audio::effectFiles[Audio::EFFECT_COUNT] = {
    "Music/erase1.mp3",  "Music/erase2.mp3",       "Music/erase3.mp3",  "Music/erase4.mp3",
    "Music/erase5.mp3",  "Music/erase6.mp3",       "Music/frame.mp3",   "Music/soil.mp3",
    "Music/heart.mp3",   "Music/ice.mp3",          "Music/win.mp3",     "Music/winlater.mp3",
    "Music/winstar.mp3", "Music/zb1.mp3",          "Music/zb2.mp3",     "Music/zb3.mp3",
    "Music/lose.mp3",    "Music/finishtarget.mp3", "Music/attboss.mp3", "Music/combo4.mp3",
};

Audio* Audio::getInstance() {
    static Audio* instance = new Audio();
    return instance;
}

void Audio::prepareFengMian() {
    auto& engine = engine::AudioEngine::getInstance();
    if (isNoMusic) {
        engine.preloadMusic(MUSIC_FILE);
    }
    engine.preloadEffect(BUTTON_FILE);
}

void Audio::playFengMianBGM() {
    auto& engine = engine::AudioEngine::getInstance();
    if (!isNoMusic) {
        // Off: nothing to hear, so nothing is loaded; any track still playing stops.
        if (isMusicStarted()) {
            engine.pauseMusic();
        }
        return;
    }
    engine.playMusic(MUSIC_FILE, true);
    musicBackend = engine.peekBackend();
}

bool Audio::isMusicStarted() const {
    // The first test matters when nothing was started: two null pointers would otherwise compare
    // equal and count as started.
    return musicBackend && musicBackend == engine::AudioEngine::getInstance().peekBackend();
}

void Audio::pause(bool on) {
    // Here on means music on, so pause(false) is the call that pauses.
    isNoMusic = on;
    auto& engine = engine::AudioEngine::getInstance();
    if (!on) {
        engine.pauseMusic();
        return;
    }
    if (!isMusicStarted()) {
        engine.playMusic(MUSIC_FILE, true);
        musicBackend = engine.peekBackend();
        return;
    }
    engine.resumeMusic();
    engine.rewindMusic();
}

void Audio::holdMusic(bool hold) {
    // With the switch off, going on here would bring back music the player had silenced.
    if (!isNoMusic || !isMusicStarted()) {
        return; // off, or never started: nothing to hold or to go on with
    }
    auto& engine = engine::AudioEngine::getInstance();
    if (hold) {
        engine.pauseMusic();
    } else {
        engine.resumeMusic();
    }
}

void Audio::playEffect(int index) {
    // The range is checked before the array is read, so -1 or 20 plays nothing.
    if (index < 0 || index >= EFFECT_COUNT || !isEffectsOn) {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(effectFiles[index], false, 1.0f, 0.0f, 1.0f);
}

void Audio::palyStarEffect() {
    if (!isEffectsOn) {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(STAR_FILE, false, 1.0f, 0.0f, 1.0f);
}

void Audio::playBtnM() {}
