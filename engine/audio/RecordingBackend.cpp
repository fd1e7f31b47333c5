/*
 * Appends a record for each command and then updates a small model of the music and effect state,
 * so tests can check both the call history and the resulting state. Commands are recorded even
 * when they change nothing, such as a pause with no track started.
 */
#include "engine/audio/RecordingBackend.h"

#include <algorithm>

namespace engine {

void RecordingBackend::preloadMusic(const std::string& file) {
    add(Call::PreloadMusic, file);
}

void RecordingBackend::playMusic(const std::string& file, bool loop) {
    add(Call::PlayMusic, file);
    // add() stores only the call and file, so the loop flag is patched into the record it just
    // appended.
    _records.back().loop = loop;
    _musicFile = file;
    _musicLoop = loop;
    _musicStarted = true;
    _musicPaused = false;
    ++_musicRestarts;
}

void RecordingBackend::pauseMusic() {
    add(Call::PauseMusic);
    if (_musicStarted) {
        _musicPaused = true;
    }
}

void RecordingBackend::resumeMusic() {
    add(Call::ResumeMusic);
    _musicPaused = false;
}

void RecordingBackend::rewindMusic() {
    add(Call::RewindMusic);
    ++_rewinds;
    // Play, rewind, stop, rewind gives _rewinds 2 but _musicRestarts 2 as well: one from the play,
    // one from the first rewind.
    if (_musicStarted) {
        ++_musicRestarts;
    }
}

void RecordingBackend::stopMusic() {
    add(Call::StopMusic);
    _musicStarted = false;
    _musicPaused = false;
}

void RecordingBackend::preloadEffect(const std::string& file) {
    add(Call::PreloadEffect, file);
}

unsigned RecordingBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    // Ids count up from 1, leaving 0 free to mean that nothing plays.
    unsigned id = _nextEffectId++;
    _records.push_back(Record{Call::PlayEffect, file, loop, pitch, pan, gain, id});
    return id;
}

void RecordingBackend::pauseAllEffects() {
    add(Call::PauseAllEffects);
    _effectsPaused = true;
}

void RecordingBackend::resumeAllEffects() {
    add(Call::ResumeAllEffects);
    _effectsPaused = false;
}

std::size_t RecordingBackend::count(Call call) const {
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [call](const Record& r) { return r.call == call; }));
}

std::vector<std::string> RecordingBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const Record& r : _records) {
        if (r.call == Call::PlayEffect) {
            files.push_back(r.file);
        }
    }
    return files;
}

} // namespace engine
