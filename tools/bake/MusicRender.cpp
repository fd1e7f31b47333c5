/*
 * Runs the external fluidsynth program on a MIDI tune, reworks its raw output in memory and
 * encodes the result with libvorbis. renderLoopedOgg drives the steps: find a soundfont, have
 * run() fill a temporary file, load it with readSamples, fold the tail onto the start, limit the
 * peak and hand the buffer to writeOgg. Samples travel as one interleaved vector, so a frame is
 * two floats, left then right.
 */
#include "tools/bake/MusicRender.h"

#include "tools/bake/Canvas.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace bake {

namespace {

// Used for fluidsynth's output, the loop length in frames and the encoder; if these differed, the
// tune would change pitch and loop at the wrong place.
constexpr int kRate = 44100;
// The synthesizer's gain that the game's mixer gives a MIDI track at full music volume.
constexpr const char* kGain = "1.2";
// Highest sample magnitude passed to the encoder, just under full scale at 1.0.
constexpr float kLoudest = 0.98f;

// The soundfonts the game's mixer would use, in its order: the small one first.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

std::string findSoundFont() {
    for (const char* path : kSoundFonts) {
        // The first readable file wins; an empty result means that none was found.
        if (access(path, R_OK) == 0) {
            return path;
        }
    }
    return std::string();
}

// Runs argv (argv[0] looked up on PATH) and waits; true when it ran and exited with 0.
bool run(std::vector<std::string> args) {
    // The pointers refer to the strings in args, the function's own copy, so args must stay
    // unchanged until the spawn. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // A child killed by a signal fails the first test and counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Interleaved stereo float samples, little-endian, as FluidSynth's raw output writes them.
bool readSamples(const std::string& path, std::vector<float>& samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds down to whole floats, so 10 bytes give 2 samples and the last 2 bytes are dropped.
    samples.resize(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return true;
}

// The page points into memory owned by the Ogg stream, so it must be written before the next call
// on that stream.
bool writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    return static_cast<bool>(out);
}

// Encodes frames of interleaved stereo samples; the stream's serial number is fixed so that every
// bake writes the same bytes.
bool writeOgg(const std::string& path, const std::vector<float>& samples, long frames) {
    if (!makeParentDirs(path)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        std::fprintf(stderr, "bake: bad Ogg Vorbis encoder settings for %s\n", path.c_str());
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4f524348);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    bool ok = true;
    // Flushing forces the three headers out now, since Vorbis audio has to begin on a fresh page.
    while (ok && ogg_stream_flush(&stream, &page) != 0) {
        ok = writePage(out, page);
    }

    constexpr long kChunk = 4096;
    long done = 0;
    bool ended = false;
    while (ok && !ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round gets 0, which tells the
        // encoder to finish.
        const long n = std::min(kChunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                buffer[0][i] = samples[static_cast<size_t>(2 * (done + i))];
                buffer[1][i] = samples[static_cast<size_t>(2 * (done + i) + 1)];
            }
            done += n;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n)); // 0 marks the end
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ok && ogg_stream_pageout(&stream, &page) != 0) {
                    ok = writePage(out, page);
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
        // If the final round brought no end-of-stream page, push out what is still held and stop
        // the loop.
        if (n == 0 && !ended) {
            while (ok && ogg_stream_flush(&stream, &page) != 0) {
                ok = writePage(out, page);
            }
            ended = true;
        }
    }
    // The block and the encoder state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) {
        std::fprintf(stderr, "bake: cannot write %s\n", path.c_str());
    }
    return ok;
}

} // namespace

bool renderLoopedOgg(const std::string& midiPath, double loopSeconds, const std::string& oggPath) {
    const std::string soundFont = findSoundFont();
    if (soundFont.empty()) {
        std::fprintf(stderr,
                     "bake: %s: no General MIDI soundfont in /usr/share/sounds/sf2 (apt-get install "
                     "timgm6mb-soundfont)\n",
                     oggPath.c_str());
        return false;
    }
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's.
    char rawPath[] = "/tmp/bake-music-XXXXXX";
    const int fd = mkstemp(rawPath);
    if (fd < 0) {
        std::fprintf(stderr, "bake: %s: cannot make a temporary file\n", oggPath.c_str());
        return false;
    }
    close(fd);
    const bool played = run({"fluidsynth", "-q", "-n", "-i", "-F", rawPath, "-T", "raw", "-O", "float", "-E",
                             "little", "-r", std::to_string(kRate), "-g", kGain, soundFont, midiPath});
    std::vector<float> samples;
    const bool read = played && readSamples(rawPath, samples);
    // Removed before the results are checked, so a failed run leaves no temporary file either.
    std::remove(rawPath);
    if (!played || !read) {
        std::fprintf(stderr,
                     "bake: %s: the fluidsynth program could not play %s (apt-get install fluidsynth)\n",
                     oggPath.c_str(), midiPath.c_str());
        return false;
    }
    const long frames = std::lround(loopSeconds * kRate);
    const long rendered = static_cast<long>(samples.size() / 2);
    // A loop of 2.5 seconds is 110250 frames, and fewer than 55125 rendered ones are refused.
    // Requiring a positive length also keeps the modulo below from dividing by zero.
    if (frames <= 0 || rendered < frames / 2) {
        std::fprintf(stderr, "bake: %s: fluidsynth played %ld samples of %s, expected about %ld\n",
                     oggPath.c_str(), rendered, midiPath.c_str(), frames);
        return false;
    }
    // A rendering shorter than the loop is padded with silence; a longer one keeps its tail for
    // the folding below.
    samples.resize(static_cast<size_t>(2 * std::max(rendered, frames)), 0.0f);
    // What sounds past the end is heard over the beginning once the tune comes round.
    for (long i = frames; i < rendered; ++i) {
        // With 110250 frames in the loop, frame 110250 lands on 0 and 110251 on 1. The remainder
        // also wraps a tail longer than the loop itself.
        const long to = i % frames;
        samples[static_cast<size_t>(2 * to)] += samples[static_cast<size_t>(2 * i)];
        samples[static_cast<size_t>(2 * to + 1)] += samples[static_cast<size_t>(2 * i + 1)];
    }
    samples.resize(static_cast<size_t>(2 * frames));
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // Checked after folding, because the added tail can raise the peak. A peak of 1.4 scales
    // everything by 0.7; quieter tunes are left as they are.
    if (loudest > kLoudest) {
        for (float& s : samples) {
            s *= kLoudest / loudest;
        }
    }
    return writeOgg(oggPath, samples, frames);
}

} // namespace bake
