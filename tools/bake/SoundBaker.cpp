#include "tools/bake/Art.h"

#include "tools/bake/SoundSynth.h"

#include <functional>
#include <string>
#include <vector>

namespace bake {

namespace {

// A bubbly pop: a quick downward chirp with a click on top.
void pop(SoundSynth& s, double at, double pitch, double gain) {
    s.tone(at, 0.12, pitch * 2.2, pitch * 0.8, Wave::Sine, gain, {0.002, 28, 0.02});
    s.tone(at, 0.05, pitch * 4, pitch * 3, Wave::Triangle, gain * 0.25, {0.001, 60, 0.01});
    s.noise(at, 0.02, 3000, 2000, 1.2, gain * 0.2, {0.0005, 150, 0.005}, static_cast<uint32_t>(pitch));
}

// A chord of bright brass-like notes, each given its start, length and MIDI note.
struct Note {
    double at, length;
    int midi;
};

void brass(SoundSynth& s, const std::vector<Note>& notes, double gain) {
    for (const Note& n : notes) {
        double f = noteHz(n.midi);
        s.tone(n.at, n.length, f, f, Wave::Square, gain, {0.02, 1.2, 0.08});
        s.tone(n.at, n.length, f * 2, f * 2, Wave::Triangle, gain * 0.35, {0.01, 2.0, 0.08});
        s.tone(n.at, n.length, f * 0.5, f * 0.5, Wave::Triangle, gain * 0.3, {0.02, 1.0, 0.08});
    }
}

struct Effect {
    const char* file;
    double seconds;
    std::function<void(SoundSynth&)> make;
};

} // namespace

bool bakeSounds(const std::string& root) {
    const Effect effects[] = {
        {"Music/erase1.mp3", 0.2, [](SoundSynth& s) { pop(s, 0, 420, 0.8); }},
        {"Music/erase2.mp3", 0.2, [](SoundSynth& s) { pop(s, 0, 520, 0.8); }},
        {"Music/erase3.mp3", 0.35,
         [](SoundSynth& s) {
             pop(s, 0, 620, 0.7);
             s.bell(0.03, 0.3, noteHz(88), 0.25);
         }},
        {"Music/erase4.mp3", 0.3,
         [](SoundSynth& s) {
             pop(s, 0, 500, 0.7);
             pop(s, 0.08, 700, 0.6);
         }},
        {"Music/erase5.mp3", 0.5,
         [](SoundSynth& s) {
             for (int i = 0; i < 3; ++i)
                 s.pluck(i * 0.03, 0.4, noteHz(72 + i * 4), 0.4, 5 + i);
         }},
        // The rainbow piece bursts in a rising shimmer of bells.
        {"Music/erase6.mp3", 0.8,
         [](SoundSynth& s) {
             const int scale[] = {72, 76, 79, 83, 84, 88, 91, 96};
             for (int i = 0; i < 8; ++i)
                 s.bell(i * 0.05, 0.4, noteHz(scale[i]), 0.3);
             s.noise(0, 0.6, 2000, 9000, 1.5, 0.25, {0.01, 4, 0.2}, 66);
         }},
        // Wood cracking: a knock and a splintering snap.
        {"Music/frame.mp3", 0.3,
         [](SoundSynth& s) {
             s.tone(0, 0.12, 240, 110, Wave::Sine, 0.9, {0.001, 30, 0.02});
             s.noise(0, 0.08, 1800, 900, 4, 0.7, {0.0005, 40, 0.02}, 7);
             s.noise(0.03, 0.15, 3500, 1500, 2, 0.35, {0.001, 25, 0.03}, 8);
             s.crackle(0.02, 0.18, 10, 2500, 0.5, 9);
         }},
        // Soil crunching: a burst of gritty clicks over a soft thud.
        {"Music/soil.mp3", 0.4,
         [](SoundSynth& s) {
             s.tone(0, 0.15, 130, 70, Wave::Sine, 0.6, {0.002, 18, 0.03});
             s.noise(0, 0.3, 900, 400, 0.8, 0.45, {0.003, 9, 0.05}, 10);
             s.crackle(0, 0.32, 40, 1800, 0.7, 11);
         }},
        // The star block chimes.
        {"Music/heart.mp3", 0.6,
         [](SoundSynth& s) {
             s.bell(0, 0.55, noteHz(84), 0.5);
             s.bell(0.07, 0.5, noteHz(91), 0.4);
             s.noise(0, 0.3, 6000, 9000, 2, 0.12, {0.005, 8, 0.1}, 12);
         }},
        // Ice cracking: a sharp snap and glassy tinkles.
        {"Music/ice.mp3", 0.45,
         [](SoundSynth& s) {
             s.noise(0, 0.06, 5000, 2500, 1.5, 0.9, {0.0005, 45, 0.01}, 13);
             s.crackle(0, 0.12, 14, 6000, 0.6, 14);
             s.tone(0.02, 0.35, noteHz(100), noteHz(100), Wave::Sine, 0.2, {0.001, 10, 0.05});
             s.tone(0.06, 0.3, noteHz(105), noteHz(105), Wave::Sine, 0.16, {0.001, 12, 0.05});
             s.tone(0.11, 0.25, noteHz(103), noteHz(103), Wave::Sine, 0.12, {0.001, 14, 0.05});
         }},
        // The win fanfare: a rising arpeggio into a held major chord.
        {"Music/win.mp3", 1.85,
         [](SoundSynth& s) {
             brass(s,
                   {{0, 0.16, 67},
                    {0.14, 0.16, 72},
                    {0.28, 0.16, 76},
                    {0.42, 0.3, 79},
                    {0.7, 0.95, 84},
                    {0.7, 0.95, 76},
                    {0.7, 0.95, 72}},
                   0.3);
             for (int i = 0; i < 4; ++i)
                 s.bell(0.7 + i * 0.1, 0.8, noteHz(96 + (i % 2) * 4), 0.12);
         }},
        // The score count lands: ta-da.
        {"Music/winlater.mp3", 0.7,
         [](SoundSynth& s) {
             brass(s, {{0, 0.12, 79}, {0.12, 0.5, 84}, {0.12, 0.5, 76}}, 0.3);
             s.bell(0.12, 0.5, noteHz(96), 0.15);
         }},
        // A star lands on the won screen: a rising sparkle.
        {"Music/winstar.mp3", 0.6,
         [](SoundSynth& s) {
             s.tone(0, 0.25, 900, 2400, Wave::Sine, 0.35, {0.005, 3, 0.05});
             s.bell(0.12, 0.45, noteHz(88), 0.45);
             s.bell(0.18, 0.4, noteHz(95), 0.3);
         }},
        {"Music/zb1.mp3", 0.5,
         [](SoundSynth& s) {
             s.tone(0, 0.4, 110, 40, Wave::Sine, 0.9, {0.002, 7, 0.05});
             s.noise(0, 0.4, 1200, 200, 0.7, 0.6, {0.002, 8, 0.05}, 15);
         }},
        {"Music/zb2.mp3", 0.45,
         [](SoundSynth& s) {
             s.noise(0, 0.42, 400, 4000, 2.5, 0.8, {0.15, 2, 0.15}, 16);
         }},
        {"Music/zb3.mp3", 0.6,
         [](SoundSynth& s) {
             for (int i = 0; i < 5; ++i)
                 s.bell(i * 0.06, 0.3, noteHz(84 + i * 3), 0.3);
         }},
        // The moves ran out: a slow falling phrase that droops at the end.
        {"Music/lose.mp3", 1.6,
         [](SoundSynth& s) {
             const int notes[] = {67, 66, 65};
             for (int i = 0; i < 3; ++i) {
                 double f = noteHz(notes[i]);
                 s.tone(i * 0.32, 0.3, f, f, Wave::Triangle, 0.5, {0.02, 1.5, 0.06});
                 s.tone(i * 0.32, 0.3, f * 2, f * 2, Wave::Sine, 0.12, {0.02, 3, 0.06});
             }
             s.tone(0.96, 0.6, noteHz(64), noteHz(61), Wave::Triangle, 0.55, {0.02, 1.2, 0.2});
             s.tone(0.96, 0.6, noteHz(52), noteHz(49), Wave::Sine, 0.3, {0.02, 1.2, 0.2});
         }},
        // Every goal is met: a quick bright jingle.
        {"Music/finishtarget.mp3", 0.8,
         [](SoundSynth& s) {
             const int notes[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
                 s.bell(i * 0.08, 0.5, noteHz(notes[i]), 0.4);
             s.pluck(0.32, 0.45, noteHz(72), 0.3, 17);
             s.pluck(0.32, 0.45, noteHz(76), 0.3, 18);
         }},
        // The hero's shot hits the boss: a thump and a smack.
        {"Music/attboss.mp3", 0.35,
         [](SoundSynth& s) {
             s.tone(0, 0.25, 160, 55, Wave::Sine, 0.9, {0.001, 14, 0.03});
             s.noise(0, 0.1, 2500, 700, 1.2, 0.6, {0.0005, 35, 0.02}, 19);
         }},
        // Four or more in a line: a bright rising run.
        {"Music/combo4.mp3", 0.55,
         [](SoundSynth& s) {
             const int notes[] = {76, 79, 84, 88};
             for (int i = 0; i < 4; ++i) {
                 s.pluck(i * 0.06, 0.35, noteHz(notes[i]), 0.45, 20 + i);
                 s.bell(i * 0.06, 0.3, noteHz(notes[i] + 12), 0.12);
             }
         }},
        {"Music/btn.mp3", 0.12,
         [](SoundSynth& s) {
             s.tone(0, 0.08, 900, 600, Wave::Sine, 0.6, {0.001, 40, 0.01});
             s.noise(0, 0.015, 4000, 3000, 1.5, 0.2, {0.0005, 200, 0.004}, 21);
         }},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        SoundSynth s(e.seconds);
        e.make(s);
        s.normalise();
        ok = s.writeMp3(root + "/" + e.file) && ok;
    }
    return ok;
}

} // namespace bake
