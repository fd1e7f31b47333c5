#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

enum class Wave { Sine, Triangle, Square, Saw };

// Loudness over a sound's life: a linear rise over `attack` seconds, then an exponential fall at
// `decay` per second (0 holds), and a linear fade over the last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

// A mono sound at 44.1 kHz built by adding voices into a buffer, then encoded as MP3.
// Every voice is deterministic: noise comes from a generator seeded by the caller.
class SoundSynth {
public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(double seconds);

    // A tone gliding exponentially from f0 to f1 Hz between start and start + length.
    void tone(double start, double length, double f0, double f1, Wave wave, double gain, Envelope env = {});
    // A bell: a few inharmonic partials that fade faster the higher they are.
    void bell(double start, double length, double freq, double gain);
    // A plucked string (a delay line that softens itself).
    void pluck(double start, double length, double freq, double gain, uint32_t seed);
    // Noise through a band-pass sweeping from f0 to f1 Hz (q is its sharpness).
    void noise(double start, double length, double f0, double f1, double q, double gain, Envelope env,
               uint32_t seed);
    // Short clicks scattered at random moments, each a tiny noise burst: the crunch of soil.
    void crackle(double start, double length, int count, double freq, double gain, uint32_t seed);

    // Scales the whole sound so its loudest sample reaches `peak` (0..1).
    void normalise(double peak = 0.89);
    const std::vector<float>& samples() const { return _samples; }

    // Encodes mono MP3 (44.1 kHz, constant bit rate, no tags) at path. False after printing.
    bool writeMp3(const std::string& path) const;

private:
    void add(double start, double length, Envelope env, double gain, const std::vector<float>& voice);

    std::vector<float> _samples;
};

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
double noteHz(int midiNote);

} // namespace bake
