/*
 * Checks that AudioEngine passes its calls on to the backend in order and with their arguments,
 * and that the music state follows play, pause, resume, rewind and stop. Each test runs against a
 * new RecordingBackend, which notes the calls so that the test can read them back. AudioEngine is
 * one shared instance, so the backend is taken out again afterwards.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/RecordingBackend.h"

namespace {

using engine::AudioEngine;
using engine::RecordingBackend;
using Call = RecordingBackend::Call;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // The move below hands ownership to the engine, so the raw pointer has to be fetched
        // first. It may be used only until TearDown replaces the backend.
        recorder = backend.get();
        AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override { AudioEngine::getInstance().setBackend(nullptr); }

    RecordingBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, CallsReachTheBackendInOrderWithTheirArguments) {
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_EQ(audio.peekBackend(), recorder);
    audio.preloadMusic("Music/scene.mid");
    audio.preloadEffect("Music/btn.mp3");
    audio.playMusic("Music/scene.mid", true);
    unsigned first = audio.playEffect("Music/win.mp3", false, 1.0f, 0.0f, 1.0f);
    // Pitch, pan and gain all differ from each other and from the first effect's values, so a
    // swapped or dropped argument shows up in the record.
    unsigned second = audio.playEffect("Music/ice.mp3", true, 1.5f, -0.5f, 0.25f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.pauseMusic();
    audio.resumeMusic();
    audio.rewindMusic();
    audio.stopMusic();

    const std::vector<Call> expectedCalls = {
        Call::PreloadMusic, Call::PreloadEffect,   Call::PlayMusic,        Call::PlayEffect,
        Call::PlayEffect,   Call::PauseAllEffects, Call::ResumeAllEffects, Call::PauseMusic,
        Call::ResumeMusic,  Call::RewindMusic,     Call::StopMusic,
    };
    const auto& records = recorder->getRecords();
    // Must stop the test on a mismatch, because the loop and the fixed indexes below rely on the
    // length.
    ASSERT_EQ(records.size(), expectedCalls.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].call, expectedCalls[i]) << "call " << i;
    }
    EXPECT_EQ(records[0].file, "Music/scene.mid");
    EXPECT_EQ(records[1].file, "Music/btn.mp3");
    EXPECT_TRUE(records[2].loop);
    const RecordingBackend::Record& ice = records[4];
    EXPECT_EQ(ice.file, "Music/ice.mp3");
    EXPECT_TRUE(ice.loop);
    EXPECT_FLOAT_EQ(ice.pitch, 1.5f);
    EXPECT_FLOAT_EQ(ice.pan, -0.5f);
    EXPECT_FLOAT_EQ(ice.gain, 0.25f);
    EXPECT_GT(first, 0u);
    // Ids have to differ so that two effects can be told apart, and they start above 0, the value
    // the SdlMixerBackend tests expect when nothing could be played.
    EXPECT_NE(first, second);
    EXPECT_EQ(records[3].id, first);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"Music/win.mp3", "Music/ice.mp3"}));
}

TEST_F(AudioEngineTest, MusicStateFollowsTheSwitchSequence) {
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Start with music switched off: start, then pause at once.
    audio.playMusic("Music/scene.mid", true);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(recorder->isMusicPaused());
    EXPECT_EQ(recorder->getMusicRestartCount(), 1);
    // Switch on: resume, then rewind to the beginning.
    audio.resumeMusic();
    audio.rewindMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(recorder->getMusicFile(), "Music/scene.mid");
    EXPECT_TRUE(recorder->isMusicLooping());
    EXPECT_EQ(recorder->getRewindCount(), 1);
    // One start comes from playMusic and one from the rewind; resuming does not count.
    EXPECT_EQ(recorder->getMusicRestartCount(), 2);
    // A rewind while paused restarts the track but leaves it paused.
    audio.pauseMusic();
    audio.rewindMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.stopMusic();
    // After a stop there is no paused track left to continue, so resuming must not bring the music
    // back.
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(recorder->isMusicStarted());

    audio.pauseAllEffects();
    EXPECT_TRUE(recorder->areEffectsPaused());
    audio.resumeAllEffects();
    EXPECT_FALSE(recorder->areEffectsPaused());
}

} // namespace
