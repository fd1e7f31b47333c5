/*
 * Plays music and effects through the browser's Web Audio: the C++ methods read files and keep
 * flags, and the JavaScript functions make the sound. Both sides meet in one page-wide object,
 * Module.orchardAudio, which maps names to decoded buffers, holds the current music and numbers
 * the running effects. Bytes are handed over once per name and decode later, so a sound can be
 * asked for before its buffer exists: music then starts from the decoder's callback, and effects
 * wait in a list. The init function has to run first, since the others read that object.
 */
#include "engine/platform/web/WebAudioBackend.h"

#include <emscripten.h>

#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, orchard_audio_init, (), {
    if (Module.orchardAudio) {
        // A second backend on the same page shares the first one's context, buffers and effect
        // numbers.
        return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    var a = {ctx : Context ? new Context() : null, buffers : {}, waiting : {}, music : null, effects : {}, next : 1};
    Module.orchardAudio = a;
    if (!a.ctx) {
        // Without Web Audio the object stays with a null ctx, which makes the other functions
        // return early.
        return;
    }
    // Browsers keep a page's sound suspended until the player first touches it.
    var wake = function() {
        // The listeners stay in place, so a context that gets suspended again later wakes at the
        // next touch or key too.
        if (a.ctx.state !== "running") {
            a.ctx.resume();
        }
    };
    [ "pointerdown", "touchstart", "keydown" ].forEach(
        function(kind) { window.addEventListener(kind, wake, true); });
    a.startMusic = function() {
        var m = a.music;
        // Nothing happens without a track, or when it already sounds, is paused or is not decoded
        // yet, so callers need not check which of these holds.
        if (!m || m.source || m.paused || !a.buffers[m.name]) {
            return;
        }
        // A Web Audio source can be started only once, so each start or resume makes a new one.
        var source = a.ctx.createBufferSource();
        source.buffer = a.buffers[m.name];
        source.loop = m.loop;
        source.connect(a.ctx.destination);
        // A looping track's offset can exceed its length. Example: 60 s long, started at clock 10
        // and paused at 85 gives offset 75; resuming at 100 starts at 75 % 60 = 15 and sets
        // startedAt to 85.
        var offset = m.offset % source.buffer.duration;
        source.start(0, offset);
        m.source = source;
        m.startedAt = a.ctx.currentTime - offset;
    };
    a.stopMusic = function(keepOffset) {
        var m = a.music;
        if (m && m.source) {
            // The position is taken just while a source sounds, so pausing twice keeps the first
            // offset.
            if (keepOffset) {
                m.offset = a.ctx.currentTime - m.startedAt;
            }
            m.source.stop();
            m.source.disconnect();
            m.source = null;
        }
    };
});
// clang-format on

// clang-format off
EM_JS(void, orchard_audio_decode, (const char* name, const unsigned char* bytes, int length), {
    var a = Module.orchardAudio;
    if (!a.ctx) {
        return;
    }
    var key = UTF8ToString(name);
    var copy = HEAPU8.slice(bytes, bytes + length).buffer;
    a.waiting[key] = [];
    a.ctx.decodeAudioData(
        copy,
        function(buffer) {
            // Runs after the C++ call has returned, which is why the bytes were copied out of the
            // heap: the caller's vector is gone by now.
            a.buffers[key] = buffer;
            // The track may have changed during decoding, so only the one still wanted starts;
            // startMusic itself holds back a paused one.
            if (a.music && a.music.name === key) {
                a.startMusic();
            }
            // Effects asked for while the sound was decoding start now, a moment late.
            var waiting = a.waiting[key] || [];
            delete a.waiting[key];
            waiting.forEach(function(start) { start(buffer); });
        },
        function() {
            console.warn(key + ": the browser cannot decode this sound");
            // With neither a buffer nor a waiting list left, later requests for this effect return
            // 0.
            delete a.waiting[key];
        });
});
// clang-format on

// clang-format off
EM_JS(void, orchard_audio_music, (const char* name, int loop), {
    var a = Module.orchardAudio;
    if (!a.ctx) {
        return;
    }
    a.stopMusic(false);
    a.music =
        {name : UTF8ToString(name), loop : !!loop, paused : false, offset : 0, source : null, startedAt : 0};
    a.startMusic();
});
// clang-format on

// 0 stop, 1 pause, 2 resume, 3 rewind.
// clang-format off
EM_JS(void, orchard_audio_music_control, (int what), {
    var a = Module.orchardAudio;
    if (!a.ctx || !a.music) {
        return;
    }
    var m = a.music;
    if (what === 0) {
        a.stopMusic(false);
        a.music = null;
    } else if (what === 1) {
        // The stop comes with the offset kept, so that resuming continues from the same place.
        a.stopMusic(true);
        m.paused = true;
    } else if (what === 2) {
        // The flag is cleared first, because startMusic refuses a paused track.
        m.paused = false;
        a.startMusic();
    } else {
        a.stopMusic(false);
        m.offset = 0;
        a.startMusic();
    }
});
// clang-format on

// clang-format off
EM_JS(int, orchard_audio_effect, (const char* name, int loop, float pitch, float pan, float gain), {
    var a = Module.orchardAudio;
    var key = UTF8ToString(name);
    if (!a.ctx || (!a.buffers[key] && !a.waiting[key])) {
        // A waiting list, even an empty one, means the sound is still decoding; with neither list
        // nor buffer there is nothing to play.
        return 0;
    }
    var id = a.next++;
    var effect = {source: null, name: key, loop: !!loop, pitch: pitch, pan: pan, gain: gain};
    a.effects[id] = effect;
    var start = function(buffer) {
        // Compares the object and not just the id, so an entry removed in the meantime keeps this
        // start from sounding.
        if (a.effects[id] !== effect) {
            return; // stopped by a pause before its sound was decoded
        }
        var source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = effect.loop;
        // Rate changes speed and pitch together: at 2.0 a 3 s sound lasts 1.5 s and is an octave
        // higher.
        source.playbackRate.value = pitch;
        var level = a.ctx.createGain();
        level.gain.value = gain;
        var tail = level;
        // Where the browser has no stereo panner, the gain node goes straight to the output and
        // pan has no effect.
        if (a.ctx.createStereoPanner) {
            var panner = a.ctx.createStereoPanner();
            panner.pan.value = pan;
            level.connect(panner);
            tail = panner;
        }
        source.connect(level);
        tail.connect(a.ctx.destination);
        source.onended = function() {
            // A sound that has run out removes its own entry; a looping one stays until it is
            // stopped.
            delete a.effects[id];
        };
        effect.source = source;
        source.start();
    };
    if (a.buffers[key]) {
        start(a.buffers[key]);
    } else {
        a.waiting[key].push(start);
    }
    return id;
});
// clang-format on

// Pausing stops every effect; the looping ones start again on resuming.
// clang-format off
EM_JS(void, orchard_audio_effects_control, (int resume), {
    var a = Module.orchardAudio;
    if (!a.ctx) {
        return;
    }
    if (!resume) {
        a.pausedLoops = [];
        Object.keys(a.effects).forEach(function(id) {
            var e = a.effects[id];
            // Loops are remembered even if their sound is still decoding; replaying them then
            // queues a new start.
            if (e.loop) {
                a.pausedLoops.push(e);
            }
            if (e.source) {
                // The entry is deleted right below, so the ended handler has nothing left to do.
                e.source.onended = null;
                e.source.stop();
            }
            delete a.effects[id];
        });
    } else if (a.pausedLoops) {
        var loops = a.pausedLoops;
        // Cleared before the replay, so a second resume does not start the loops twice.
        a.pausedLoops = null;
        loops.forEach(function(e) {
            // C++ takes the name as a C string on the heap; it can be freed after the call because
            // the effect function has made its own JavaScript string by then.
            var name = orchardNewString(e.name);
            _orchard_audio_replay(name, e.pitch, e.pan, e.gain);
            _free(name);
        });
    }
});
// clang-format on

} // namespace

WebAudioBackend::WebAudioBackend() {
    orchard_audio_init();
}

std::string WebAudioBackend::playableName(const std::string& file) {
    const std::string midi = ".mid";
    // The size test leaves a bare ".mid" alone, and the comparison is case-sensitive. "a.mid"
    // keeps its first 5 - 4 = 1 character and becomes "a.wav".
    if (file.size() > midi.size() && file.compare(file.size() - midi.size(), midi.size(), midi) == 0) {
        return file.substr(0, file.size() - midi.size()) + ".wav";
    }
    return file;
}

// True means the bytes were handed over, not that decoding has finished. Both sets use the
// playable name, so a MIDI name and its recording share one entry, and a failed file is not read
// again.
bool WebAudioBackend::load(const std::string& file) {
    const std::string name = playableName(file);
    if (_loaded.count(name)) {
        return true;
    }
    if (_failed.count(name)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::getInstance().getData(name, bytes) || bytes.empty()) {
        _failed.insert(name);
        Log::warnOnce(name, name + ": missing or unreadable");
        return false;
    }
    orchard_audio_decode(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    _loaded.insert(name);
    return true;
}

void WebAudioBackend::preloadMusic(const std::string& file) {
    load(file);
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    if (!load(file)) {
        // A missing track silences the previous one instead of leaving it playing under the new
        // scene.
        stopMusic();
        return;
    }
    orchard_audio_music(playableName(file).c_str(), loop ? 1 : 0);
    _musicPlaying = true;
    _musicPaused = false;
}

void WebAudioBackend::pauseMusic() {
    if (_musicPlaying) {
        orchard_audio_music_control(1);
        _musicPaused = true;
    }
}

void WebAudioBackend::resumeMusic() {
    if (_musicPlaying) {
        orchard_audio_music_control(2);
        _musicPaused = false;
    }
}

void WebAudioBackend::rewindMusic() {
    // A paused track is left alone, since the rewind on the page's side starts playing at once.
    if (_musicPlaying && !_musicPaused) {
        orchard_audio_music_control(3);
    }
}

void WebAudioBackend::stopMusic() {
    orchard_audio_music_control(0);
    _musicPlaying = false;
    _musicPaused = false;
}

void WebAudioBackend::preloadEffect(const std::string& file) {
    load(file);
}

unsigned WebAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!load(file)) {
        return 0;
    }
    // An effect asked for while the browser still decodes its sound starts once it is decoded.
    return static_cast<unsigned>(
        orchard_audio_effect(playableName(file).c_str(), loop ? 1 : 0, pitch, pan, gain));
}

void WebAudioBackend::pauseAllEffects() {
    orchard_audio_effects_control(0);
}

void WebAudioBackend::resumeAllEffects() {
    orchard_audio_effects_control(1);
}

// Starts a looping effect again after a pause (called from the page's side).
extern "C" EMSCRIPTEN_KEEPALIVE void orchard_audio_replay(const char* name, float pitch, float pan,
                                                          float gain) {
    orchard_audio_effect(name, 1, pitch, pan, gain);
}

} // namespace engine
