#include "engine/audio/SdlMixerBackend.h"

#include "tests/engine/support/TestAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <mutex>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

using engine::SdlMixerBackend;

void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// Half a second of a quiet 440 Hz square wave, 16-bit mono PCM.
std::string wavFile() {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate / 2;
    std::string out = "RIFF";
    putLE(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2); // PCM
    putLE(out, 1, 2); // mono
    putLE(out, rate, 4);
    putLE(out, rate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        putLE(out, (i / 25) % 2 ? 0x0400u : 0xfc00u, 2);
    }
    return out;
}

// One middle C held for a beat.
std::string midiFile() {
    const unsigned char bytes[] = {
        'M',  'T',  'h',  'd', 0,   0, 0, 6, 0,  0,    0,    1,  0,
        96,   'M',  'T',  'r', 'k', 0, 0, 0, 12, 0x00, 0x90, 60, 100, // note on
        0x60, 0x80, 60,   0,                                          // note off a beat later
        0x00, 0xff, 0x2f, 0,                                          // end of track
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        folder.searchOnlyHere();
        folder.write("Music/tone.wav", wavFile());
        folder.write("Music/scene.mid", midiFile());
    }
    void TearDown() override { engine::Log::setSink(nullptr); }

    std::size_t countMessages(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& m : messages) {
            n += m.find(part) != std::string::npos;
        }
        return n;
    }

    enginetest::TempAssetFolder folder{"audio-test"};
    std::vector<std::string> messages;
};

TEST_F(SdlMixerBackendTest, WithNoDeviceItSaysSoOnceAndRunsSilent) {
    if (SdlMixerBackend::isAudioSubsystemActive()) {
        GTEST_SKIP() << "another part of this process holds the audio device";
    }
    SdlMixerBackend backend(SdlMixerBackend::Options{"no-such-audio-driver", ""});
    for (int round = 0; round < 2; ++round) {
        backend.preloadMusic("Music/tone.wav");
        backend.playMusic("Music/tone.wav", true);
        backend.pauseMusic();
        backend.resumeMusic();
        backend.rewindMusic();
        backend.preloadEffect("Music/tone.wav");
        EXPECT_EQ(backend.playEffect("Music/tone.wav", false, 1, 0, 1), 0u);
        backend.pauseAllEffects();
        backend.resumeAllEffects();
        EXPECT_FALSE(backend.isMusicPlaying());
        backend.stopMusic();
    }
    EXPECT_TRUE(backend.isSilent());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("audio: no device ("), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("); running silent"), std::string::npos) << messages[0];
    EXPECT_FALSE(SdlMixerBackend::isAudioSubsystemActive());
}

TEST_F(SdlMixerBackendTest, DummyDevicePlaysMusicAndEffects) {
    SdlMixerBackend backend(SdlMixerBackend::Options{"dummy", ""});
    if (!backend.open()) {
        GTEST_SKIP() << "no audio driver at all here: " << messages.front();
    }
    backend.playMusic("Music/tone.wav", true);
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.pauseMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.rewindMusic();
    EXPECT_FALSE(backend.isMusicPlaying()); // a paused track stays paused
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());

    // MIDI goes through FluidSynth with the installed General MIDI soundfont.
    backend.playMusic("Music/scene.mid", true);
    EXPECT_TRUE(backend.isMusicPlaying()) << (messages.empty() ? "" : messages.back());
    backend.stopMusic();

    EXPECT_GT(backend.playEffect("Music/tone.wav", false, 1.0f, -1.0f, 0.5f), 0u);
    EXPECT_GT(backend.playEffect("Music/tone.wav", false, 2.0f, 1.0f, 1.0f), 0u);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(SdlMixerBackendTest, AMidiTrackWithARenderingBesideItPlaysTheRendering) {
    folder.write("Music/rendered.mid", midiFile());
    folder.write("Music/rendered.ogg", "OggS");
    folder.write("Music/effect.ogg", "OggS");
    const struct {
        const char* asked;
        const char* played;
    } cases[] = {
        {"Music/rendered.mid", "Music/rendered.ogg"},
        {"Music/scene.mid", "Music/scene.mid"}, // no rendering: the synthesizer plays it
        {"Music/effect.mp3", "Music/effect.mp3"},
        {"Music/missing.mid", "Music/missing.mid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlMixerBackend::musicFileFor(c.asked), c.played) << c.asked;
    }
}

TEST_F(SdlMixerBackendTest, MissingFilesAreReportedOncePerFile) {
    SdlMixerBackend backend(SdlMixerBackend::Options{"dummy", ""});
    if (!backend.open()) {
        GTEST_SKIP() << "no audio driver at all here";
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(backend.playEffect("Music/nothing.mp3", false, 1, 0, 1), 0u);
        backend.playMusic("Music/nomusic.mid", true);
        EXPECT_FALSE(backend.isMusicPlaying());
    }
    folder.write("Music/garbage.mp3", "not a sound");
    backend.preloadEffect("Music/garbage.mp3");
    backend.playEffect("Music/garbage.mp3", false, 1, 0, 1);
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(countMessages("audio: Music/nothing.mp3: missing"), 1u);
    EXPECT_EQ(countMessages("audio: Music/nomusic.mid: missing"), 1u);
    EXPECT_EQ(countMessages("audio: Music/garbage.mp3: cannot be played"), 1u);
}

TEST_F(SdlMixerBackendTest, OpeningAfterTheFirstFrameLeavesTheDeviceAloneUntilThatFrameIsDone) {
    if (SdlMixerBackend::isAudioSubsystemActive()) {
        GTEST_SKIP() << "another part of this process holds the audio device";
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    SdlMixerBackend::Options options{"dummy", ""};
    options.openAfterFirstFrame = true;
    {
        SdlMixerBackend backend(options);
        backend.preloadEffect("Music/tone.wav");
        backend.playMusic("Music/tone.wav", true);
        backend.pauseMusic();
        EXPECT_FALSE(SdlMixerBackend::isAudioSubsystemActive()) << "nothing opens before the first frame";
        director->mainLoop(1.0f / 60);
        EXPECT_FALSE(SdlMixerBackend::isAudioSubsystemActive()) << "nor during it";
        // SDL_mixer's libraries load on a thread; the calls run at the start of a frame after that.
        for (int frame = 0; frame < 600 && !SdlMixerBackend::isAudioSubsystemActive() && !backend.isSilent();
             ++frame) {
            director->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (backend.isSilent()) {
            GTEST_SKIP() << "no audio driver at all here";
        }
        EXPECT_TRUE(SdlMixerBackend::isAudioSubsystemActive());
        EXPECT_FALSE(backend.isMusicPlaying()) << "the calls ran in their order: played, then paused";
        backend.resumeMusic();
        EXPECT_TRUE(backend.isMusicPlaying());
        EXPECT_GT(backend.playEffect("Music/tone.wav", false, 1, 0, 1), 0u)
            << "after the first frame, at once";
    }
    director->reset();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace

namespace {

// Bytes of address space the process holds now.
long long addressSpaceUsed() {
    long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%lld", &pages) != 1) {
        pages = -1;
    }
    if (statm) {
        std::fclose(statm);
    }
    return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

// The child's part: opens a backend, lets the address space grow by room bytes more (ulimit -v),
// plays file and waits up to five seconds for a message holding words. Its exit status: 0 when the
// message came, 1 when not, 2 with no audio at all, 3 when the limit could not be set.
[[noreturn]] void playUnderLimitHere(long long room, const char* file, const char* words) {
    std::mutex lock;
    std::vector<std::string> said;
    engine::Log::setSink([&](const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        said.push_back(text);
    });
    auto* backend = new SdlMixerBackend(SdlMixerBackend::Options{"dummy", ""});
    if (!backend->open()) {
        _exit(2);
    }
    const long long used = addressSpaceUsed();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(used + room);
    if (used < 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
        _exit(3);
    }
    backend->playMusic(file, true);
    for (int wait = 0; wait < 500; ++wait) {
        {
            std::lock_guard<std::mutex> hold(lock);
            for (const std::string& m : said) {
                if (m.find(file) != std::string::npos && m.find(words) != std::string::npos) {
                    _exit(0);
                }
            }
        }
        usleep(10000);
    }
    _exit(1); // the backend is left as it is: its threads are this child's to lose
}

constexpr const char* CHILD_ENV = "ORCHARD_TIGHT_MEMORY_CHILD";

// Runs playUnderLimitHere in a fresh run of this test program, so that nothing an earlier test of
// this process left behind (a loaded synthesizer, thread stacks cached by the C library, warnings
// given once) decides the outcome. The child's exit status, or 128 + the signal that ended it.
int playUnderMemoryLimit(long long room, const char* file, const char* words) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string task = std::to_string(room) + "|" + file + "|" + words;
        setenv(CHILD_ENV, task.c_str(), 1);
        const std::string filter =
            std::string("--gtest_filter=") +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        execl("/proc/self/exe", "engine_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In the child run: the task its parent gave, done and exited; otherwise nothing.
void runChildTask() {
    const char* task = std::getenv(CHILD_ENV);
    if (!task) {
        return;
    }
    const std::string text = task;
    const std::size_t first = text.find('|');
    const std::size_t second = text.find('|', first + 1);
    const std::string file = text.substr(first + 1, second - first - 1);
    const std::string words = text.substr(second + 1);
    playUnderLimitHere(std::stoll(text.substr(0, first)), file.c_str(), words.c_str());
}

} // namespace

// Music that cannot start under tight memory (no thread to load it, no room for the soundfont)
// leaves the game playing on silently, with a message, instead of ending it.
TEST_F(SdlMixerBackendTest, MusicThatCannotStartUnderTightMemoryLeavesTheGameSilent) {
    runChildTask();
    // No room for a thread's stack: the loader cannot start.
    const int noThread = playUnderMemoryLimit(1024 * 1024, "Music/tone.wav", "no thread to load it");
    if (noThread == 2) {
        GTEST_SKIP() << "no audio driver at all here";
    }
    EXPECT_EQ(noThread, 0);
    // Room for the thread, not for the soundfont a MIDI track needs.
    EXPECT_EQ(playUnderMemoryLimit(40LL * 1024 * 1024, "Music/scene.mid",
                                   "too little memory left for the soundfont"),
              0);
}
