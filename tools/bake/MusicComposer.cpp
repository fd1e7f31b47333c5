/*
 * Composes the game's looping tune from fixed tables and writes it as a MIDI file and then as
 * sound. The melody and chord tables are joined into two parallel lists with one entry per bar,
 * and a single loop over the bars turns them into melody, flute, chord, bass and drum notes. Times
 * are ticks from the start of the piece, derived from MidiWriter's ticks per quarter note.
 */
#include "tools/bake/Art.h"

#include "tools/bake/MidiWriter.h"
#include "tools/bake/MusicRender.h"

#include <string>
#include <utility>
#include <vector>

namespace bake {

namespace {

constexpr int kBeat = MidiWriter::kTicksPerQuarter;
// 240 ticks, which makes a bar 1920.
constexpr int kEighth = kBeat / 2;
constexpr int kBar = 4 * kBeat;
constexpr double kTempo = 126; // 24 bars of 4/4 last about 46 s

// General MIDI programs and drum keys.
constexpr int kMarimba = 12, kElectricPiano = 4, kFingeredBass = 33, kFlute = 73;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kTambourine = 54;
constexpr int kDrumChannel = 9; // channel 10 as musicians count

// A melody bar: (MIDI key, length in eighths); key 0 is a rest. Each bar adds up to 8 eighths.
using Bar = std::vector<std::pair<int, int>>;

// All three are MIDI keys, not distances from the root: C is 48, 52 and 55.
struct Chord {
    int root; // MIDI key of the root in the bass octave
    int third, fifth;
};

const Chord C{48, 52, 55}, G{43, 47, 50}, Am{45, 48, 52}, F{41, 45, 48}, Em{40, 43, 47}, Dm{38, 41, 45};

const std::vector<Bar> kVerse = {
    {{76, 2}, {79, 2}, {84, 2}, {79, 1}, {76, 1}},          {{74, 2}, {79, 2}, {83, 4}},
    {{84, 2}, {83, 1}, {81, 1}, {76, 2}, {81, 2}},          {{81, 3}, {79, 1}, {77, 2}, {72, 2}},
    {{76, 1}, {77, 1}, {79, 2}, {79, 1}, {81, 1}, {79, 2}}, {{81, 2}, {84, 2}, {81, 2}, {77, 2}},
    {{79, 2}, {74, 1}, {76, 1}, {77, 2}, {71, 2}},          {{72, 6}, {0, 2}},
};
// One chord per bar of kVerse. The lengths must agree, because the bar number indexes both the
// joined tune and the joined chords; the same holds for the bridge.
const std::vector<Chord> kVerseChords = {C, G, Am, F, C, F, G, C};

const std::vector<Bar> kBridge = {
    {{77, 1}, {81, 1}, {84, 2}, {84, 1}, {81, 1}, {77, 2}},
    {{79, 1}, {83, 1}, {86, 2}, {86, 1}, {83, 1}, {79, 2}},
    {{76, 2}, {79, 2}, {83, 3}, {81, 1}},
    {{81, 4}, {84, 2}, {81, 2}},
    {{74, 1}, {77, 1}, {81, 2}, {77, 2}, {74, 2}},
    {{71, 2}, {74, 2}, {79, 2}, {77, 2}},
    {{76, 3}, {74, 1}, {72, 2}, {76, 2}},
    {{74, 4}, {79, 2}, {83, 2}},
};
const std::vector<Chord> kBridgeChords = {F, G, Em, Am, Dm, G, C, G};

} // namespace

bool bakeMusic(const std::string& root) {
    MidiWriter midi(kTempo);
    const int lead = midi.addTrack("melody");
    const int flute = midi.addTrack("flute");
    const int keys = midi.addTrack("chords");
    const int bass = midi.addTrack("bass");
    const int drums = midi.addTrack("drums");
    // Tracks and channels are numbered separately: the flute is the second part but plays on
    // channel 3. Drums get no program, since the General MIDI drum channel picks its sounds by
    // key.
    midi.program(lead, 0, 0, kMarimba);
    midi.program(flute, 3, 0, kFlute);
    midi.program(keys, 1, 0, kElectricPiano);
    midi.program(bass, 2, 0, kFingeredBass);
    // Controller 7 is the channel volume, so these lines set the balance between the parts.
    midi.controller(lead, 0, 0, 7, 110);
    midi.controller(flute, 3, 0, 7, 70);
    midi.controller(keys, 1, 0, 7, 80);
    midi.controller(bass, 2, 0, 7, 100);
    midi.controller(drums, kDrumChannel, 0, 7, 90);

    // Verse, bridge (with the flute doubling the tune an octave down), verse with a new ending.
    std::vector<Bar> tune = kVerse;
    tune.insert(tune.end(), kBridge.begin(), kBridge.end());
    std::vector<Bar> last = kVerse;
    // The new ending must also fill 8 eighths: 2 + 2 + 4.
    last.back() = {{84, 2}, {79, 2}, {72, 4}};
    tune.insert(tune.end(), last.begin(), last.end());
    std::vector<Chord> chords = kVerseChords;
    chords.insert(chords.end(), kBridgeChords.begin(), kBridgeChords.end());
    chords.insert(chords.end(), kVerseChords.begin(), kVerseChords.end());

    for (size_t b = 0; b < tune.size(); ++b) {
        const int bar = static_cast<int>(b) * kBar;
        // Bars 8 to 15 of the joined tune, which relies on the verse and the bridge having 8 bars
        // each.
        const bool bridge = b >= 8 && b < 16;
        int at = bar;
        for (const auto& [key, eighths] : tune[b]) {
            int len = eighths * kEighth;
            if (key) {
                // Notes that start on a beat are louder. In the verse's third bar the notes at
                // ticks 0 and 480 get 100 and the one at 720 gets 84.
                int vel = (at - bar) % kBeat == 0 ? 100 : 84;
                // Ending 20 ticks early leaves a small gap before the next note: a quarter note
                // sounds for 460 of its 480 ticks.
                midi.note(lead, 0, at, len - 20, key, vel);
                if (bridge)
                    midi.note(flute, 3, at, len - 10, key - 12, 70);
            }
            // Rests advance the time too; they only skip the notes.
            at += len;
        }
        // Chords on the off-beats, bass on the beats: a bouncy two-step.
        const Chord& ch = chords[b];
        for (int beat = 0; beat < 4; ++beat) {
            int t = bar + beat * kBeat;
            // The tables are in the bass octave, so the chord is raised by 12 semitones to sit
            // above the bass.
            for (int k : {ch.root + 12, ch.third + 12, ch.fifth + 12})
                midi.note(keys, 1, t + kEighth, kEighth - 30, k, beat % 2 ? 72 : 62);
            // Root on beats 1 and 3, the fifth below it on 2 and 4. With the further 12 taken off
            // in the next line, a C chord alternates between keys 36 and 31.
            int bk = (beat % 2 == 0) ? ch.root : ch.fifth - 12;
            midi.note(bass, 2, t, kEighth + 60, bk - 12, beat == 0 ? 105 : 90);
        }
        // A pickup on the last eighth, an octave above the root played on the beats, leading into
        // the next bar.
        midi.note(bass, 2, bar + 3 * kBeat + kEighth, kEighth - 20, ch.root, 80);
        // Drums: kick on 1 and 3, snare on 2 and 4, eighth hats, a crash at each section.
        for (int e = 0; e < 8; ++e) {
            int t = bar + e * kEighth;
            // The open hat replaces the closed one on the last eighth of every fourth bar.
            midi.note(drums, kDrumChannel, t, kEighth / 2, e == 7 && b % 4 == 3 ? kOpenHat : kClosedHat,
                      e % 2 ? 55 : 75);
        }
        midi.note(drums, kDrumChannel, bar, kEighth, kKick, 110);
        midi.note(drums, kDrumChannel, bar + 2 * kBeat, kEighth, kKick, 100);
        // A soft extra kick one sixteenth before beat 4, at tick 1320 of the bar.
        midi.note(drums, kDrumChannel, bar + 2 * kBeat + kEighth + kEighth / 2, kEighth / 2, kKick, 70);
        midi.note(drums, kDrumChannel, bar + kBeat, kEighth, kSnare, 95);
        midi.note(drums, kDrumChannel, bar + 3 * kBeat, kEighth, kSnare, 100);
        if (bridge)
            for (int beat = 0; beat < 4; ++beat)
                midi.note(drums, kDrumChannel, bar + beat * kBeat + kEighth, kEighth / 2, kTambourine, 60);
        if (b % 8 == 0)
            midi.note(drums, kDrumChannel, bar, kBeat, kCrash, 90);
        // The last bar of each section ends in a fill of four sixteenths that grows from velocity
        // 60 to 96.
        if (b % 8 == 7)
            for (int s = 0; s < 4; ++s)
                midi.note(drums, kDrumChannel, bar + 3 * kBeat + s * (kBeat / 4), kBeat / 4, kSnare,
                          60 + s * 12);
    }
    const int bars = static_cast<int>(tune.size());
    // 24 bars end at tick 46080, exactly where the last snare of the fill stops, so the loop comes
    // round in time.
    midi.setEnd(bars * kBar);
    // The MIDI file has to be written first, as its path is handed to the renderer; if writing
    // fails, the rendering is skipped. The length passed along is 24 * 4 * 60 / 126, about 45.7
    // seconds.
    const std::string file = root + "/Music/scene.mid";
    // The tune also as sound, so the game loops samples rather than running a synthesizer.
    return midi.write(file) && renderLoopedOgg(file, bars * 4 * 60.0 / kTempo, root + "/Music/scene.ogg");
}

} // namespace bake
