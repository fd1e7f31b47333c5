#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and writes down every command it is given, with its arguments, for tests to read.
// It also keeps the music state that a real backend would have, so a test can ask "is the music
// playing now" after a sequence of calls. Queries (isMusicPlaying) are not recorded.
class RecordingBackend : public AudioBackend {
public:
    enum class Call {
        PreloadMusic,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        StopMusic,
        PreloadEffect,
        PlayEffect,
        PauseAllEffects,
        ResumeAllEffects,
    };

    struct Record {
        Call call;
        std::string file; // empty for calls without a file
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        unsigned id = 0; // the id playEffect returned
    };

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return _musicStarted && !_musicPaused; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    const std::vector<Record>& getRecords() const { return _records; }
    std::size_t count(Call call) const;
    // Effect files played, in order.
    std::vector<std::string> playedEffects() const;
    // Forgets the records; the music state stays.
    void clearRecords() { _records.clear(); }

    const std::string& getMusicFile() const { return _musicFile; }
    bool isMusicLooping() const { return _musicLoop; }
    // A track was started and not stopped (it may be paused).
    bool isMusicStarted() const { return _musicStarted; }
    bool isMusicPaused() const { return _musicStarted && _musicPaused; }
    // Times the current track went back to its beginning: every playMusic and every rewindMusic.
    int getMusicRestartCount() const { return _musicRestarts; }
    int getRewindCount() const { return _rewinds; }
    bool areEffectsPaused() const { return _effectsPaused; }

private:
    void add(Call call, const std::string& file = std::string()) { _records.push_back(Record{call, file}); }

    std::vector<Record> _records;
    std::string _musicFile;
    bool _musicLoop = false;
    bool _musicStarted = false;
    bool _musicPaused = false;
    int _musicRestarts = 0;
    int _rewinds = 0;
    bool _effectsPaused = false;
    unsigned _nextEffectId = 1;
};

} // namespace engine
