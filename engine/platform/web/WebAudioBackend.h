#pragma once

#include <string>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through the browser's Web Audio: files are read from the packed file system and decoded by
// the browser (MP3, WAV), the music loops in one source, every effect is its own source with its
// rate (pitch), panner and gain. A MIDI track plays as the recording the web build renders from it
// beside the file ("Music/scene.mid" as "Music/scene.wav"), since browsers have no synthesiser.
// Until the page has had a click, a touch or a key the browser keeps the sound suspended; it starts
// by itself at the first one.
class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return _musicPlaying && !_musicPaused; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // The file the browser plays for an asset name (a MIDI track's rendered recording).
    static std::string playableName(const std::string& file);

private:
    // Hands the file's bytes to the browser to decode, once; false when it cannot be read.
    bool load(const std::string& file);

    std::unordered_set<std::string> _loaded;
    std::unordered_set<std::string> _failed;
    bool _musicPlaying = false;
    bool _musicPaused = false;
};

} // namespace engine
