/*
 * Builds short mono sounds by adding voices into one float buffer and encodes the result as MP3.
 * The voice methods each render raw samples and hand them to add(), which shapes them with an
 * envelope and mixes them in at their start time; bell is made of tones and crackle of noise
 * bursts. The buffer may go beyond -1..1 while voices pile up, so normalise() belongs after the
 * last voice and before writeMp3().
 */
#include "tools/bake/SoundSynth.h"

#include "tools/bake/Canvas.h"
#include "tools/bake/Random.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;

double waveAt(Wave w, double phase) {
    // Phase counts cycles, not radians, and only its fraction matters.
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        // Runs from -1 at p = 0 up to 1 at p = 0.5 and back.
        return 1 - 4 * std::fabs(p - 0.5);
    case Wave::Square:
        return std::tanh(6 * std::sin(2 * kPi * p)) * 0.7; // softened, less harsh
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

// A band-pass biquad, recomputed as its centre moves.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void tune(double freq, double q) {
        // The clamp keeps the centre below half the sample rate, 22050 Hz, where the filter would
        // break down.
        double w = 2 * kPi * std::clamp(freq, 20.0, 20000.0) / SoundSynth::kRate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double step(double x) {
        // There is no x1 term because a band-pass has b1 = 0. The history survives tune(), so a
        // sweep carries on without a jump.
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

double noteHz(int midiNote) {
    // Twelve notes make an octave: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// The length is fixed here; add() never grows the buffer.
SoundSynth::SoundSynth(double seconds) : _samples(static_cast<size_t>(seconds * kRate), 0.0f) {}

void SoundSynth::add(double start, double length, Envelope env, double gain,
                     const std::vector<float>& voice) {
    // `start` must not be negative, since it becomes an unsigned index.
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < voice.size(); ++i) {
        size_t at = first + i;
        // What runs past the end is dropped: a 0.3 s voice at 0.25 in a 0.5 s sound loses its last
        // 0.05 s.
        if (at >= _samples.size())
            break;
        double t = double(i) / kRate;
        double a = env.attack > 0 ? std::min(1.0, t / env.attack) : 1.0;
        a *= std::exp(-env.decay * t);
        // The fade multiplies the decay, bringing the voice to near zero so that it does not end
        // in a click.
        double left = length - t;
        if (env.release > 0 && left < env.release)
            a *= std::max(0.0, left / env.release);
        _samples[at] += static_cast<float>(voice[i] * a * gain);
    }
}

void SoundSynth::tone(double start, double length, double f0, double f1, Wave wave, double gain,
                      Envelope env) {
    std::vector<float> v(static_cast<size_t>(length * kRate));
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        double u = double(i) / static_cast<double>(v.size());
        // Equal times give equal ratios, so 900 to 600 Hz passes about 735 halfway. Both
        // frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, u);
        v[i] = static_cast<float>(waveAt(wave, phase));
        // Adding up the phase keeps the wave unbroken while the pitch moves.
        phase += f / kRate;
    }
    add(start, length, env, gain, v);
}

void SoundSynth::bell(double start, double length, double freq, double gain) {
    // The partials' decay rates rise from 3 to 13 per second. Their levels add up to 2.1 times
    // `gain`.
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double amps[] = {1.0, 0.45, 0.35, 0.18, 0.12};
    for (int k = 0; k < 5; ++k)
        tone(start, length, freq * ratios[k], freq * ratios[k], Wave::Sine, gain * amps[k],
             {0.002, 3.0 + k * 2.5, 0.05});
}

void SoundSynth::pluck(double start, double length, double freq, double gain, uint32_t seed) {
    Random rnd(seed);
    // The line's length sets the pitch in whole samples: 440 Hz gives 100, which sounds at 441. At
    // least 2 are needed to have a neighbour to average with.
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
    std::vector<double> line(period);
    for (double& s : line)
        s = rnd.range(-1, 1);
    std::vector<float> v(static_cast<size_t>(length * kRate));
    size_t pos = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        size_t next = (pos + 1) % period;
        double out = line[pos];
        // Averaging neighbours dulls the noise a little on each pass, and 0.996 makes it die away,
        // so the envelope below needs no decay.
        line[pos] = 0.996 * 0.5 * (line[pos] + line[next]);
        pos = next;
        v[i] = static_cast<float>(out);
    }
    add(start, length, {0.001, 0, 0.03}, gain, v);
}

void SoundSynth::noise(double start, double length, double f0, double f1, double q, double gain, Envelope env,
                       uint32_t seed) {
    Random rnd(seed);
    BandPass bp;
    std::vector<float> v(static_cast<size_t>(length * kRate));
    for (size_t i = 0; i < v.size(); ++i) {
        // Retuning every 32 samples, about 0.7 ms, spares the costly maths; i = 0 sets the filter
        // before its first use.
        if (i % 32 == 0)
            bp.tune(f0 * std::pow(f1 / f0, double(i) / static_cast<double>(v.size())), q);
        // A sharper filter lets less noise through, so the gain rises with q: 2 at q = 2.
        v[i] = static_cast<float>(bp.step(rnd.range(-1, 1)) * (1 + q * 0.5));
    }
    add(start, length, env, gain, v);
}

void SoundSynth::crackle(double start, double length, int count, double freq, double gain, uint32_t seed) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        // More clicks early on, fewer as the crunch dies away.
        double at = start + length * rnd.next() * rnd.next();
        // Later clicks are also quieter, down to 0.4 of the level at the end.
        double g = gain * rnd.range(0.4, 1.0) * (1 - (at - start) / length * 0.6);
        // Each click gets its own seed, or they would share the same noise.
        noise(at, 0.012 + rnd.next() * 0.02, freq * rnd.range(0.6, 1.5), freq * 0.5, 2.0, g,
              {0.0005, 120, 0.004}, seed * 31 + i);
    }
}

void SoundSynth::normalise(double peak) {
    float loudest = 0;
    for (float s : _samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence stays as it is; there is nothing to scale and the division would be by zero.
    if (loudest <= 0)
        return;
    float k = static_cast<float>(peak / loudest);
    for (float& s : _samples)
        s *= k;
}

bool SoundSynth::writeMp3(const std::string& path) const {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "bake: cannot start the MP3 encoder for %s\n", path.c_str());
        return false;
    }
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 2);
    // No tags: they would only carry encoder details, and the files must not change between bakes.
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        std::fprintf(stderr, "bake: bad MP3 encoder settings for %s\n", path.c_str());
        return false;
    }
    std::vector<short> pcm(_samples.size());
    // Clamping keeps samples beyond full scale from overflowing a short.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(_samples[i], -1.0f, 1.0f) * 32767.0f));
    // LAME's worst case is 1.25 bytes per sample plus 7200; the rest is room for the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    // The flush writes out the samples LAME still holds. It is skipped after an error, when n is
    // no valid offset.
    int m = n >= 0 ? lame_encode_flush(gf, mp3.data() + n, static_cast<int>(mp3.size()) - n) : -1;
    lame_close(gf);
    if (n < 0 || m < 0) {
        std::fprintf(stderr, "bake: MP3 encoding failed for %s\n", path.c_str());
        return false;
    }
    // The disk is touched only once encoding has succeeded, so a failed encode leaves an existing
    // file alone.
    if (!makeParentDirs(path))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), n + m);
    if (!out) {
        std::fprintf(stderr, "bake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace bake
