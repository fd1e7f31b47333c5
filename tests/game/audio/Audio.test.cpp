/*
 * Checks sound by the calls that reach a recording backend, so nothing has to be heard. The tests
 * call the Audio singleton and then read the backend's records, counts and music state. The static
 * isNoMusic decides whether the menu music may play, and true means that it may; the last test
 * relies on starting with it true.
 */
#include "tests/game/GameFixture.h"

using Call = engine::RecordingBackend::Call;

class AudioTest : public GameFixture {};

TEST_F(AudioTest, EffectsPlayByTheirNumberAndNumbersOutsideTheTablePlayNothing) {
    struct Case {
        int index;
        const char* file; // null: nothing plays
    };
    // The table holds numbers 0 to 19, so -1 and 20 are the nearest values outside it on either
    // side.
    const Case cases[] = {
        {-1, nullptr},          {0, "Music/erase1.mp3"},  {5, "Music/erase6.mp3"}, {9, "Music/ice.mp3"},
        {16, "Music/lose.mp3"}, {19, "Music/combo4.mp3"}, {20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        audio->clearRecords();
        Audio::getInstance()->playEffect(c.index);
        if (!c.file) {
            EXPECT_TRUE(audio->getRecords().empty());
            // Nothing was recorded for such a number, and front() on an empty list would be
            // undefined.
            continue;
        }
        ASSERT_EQ(audio->getRecords().size(), 1u);
        const auto& played = audio->getRecords().front();
        EXPECT_EQ(played.call, Call::PlayEffect);
        EXPECT_EQ(played.file, c.file);
        EXPECT_FALSE(played.loop);
        EXPECT_FLOAT_EQ(played.pitch, 1.0f);
        EXPECT_FLOAT_EQ(played.pan, 0.0f);
        EXPECT_FLOAT_EQ(played.gain, 1.0f);
    }
}

TEST_F(AudioTest, TheStarSoundAndTheButtonHook) {
    Audio::getInstance()->palyStarEffect();
    Audio::getInstance()->playBtnM();
    // One entry after two calls: playBtnM plays no effect.
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"Music/winstar.mp3"});
}

TEST_F(AudioTest, WhileMusicIsOffTheMenuMusicIsNeverLoadedAndSwitchingOnStartsIt) {
    Audio::isNoMusic = false;
    Audio::getInstance()->prepareFengMian();
    Audio::getInstance()->playFengMianBGM();
    EXPECT_EQ(audio->count(Call::PreloadMusic), 0u);
    EXPECT_EQ(audio->count(Call::PlayMusic), 0u);
    // The effect is loaded even with music off; only the music itself is held back.
    EXPECT_EQ(audio->count(Call::PreloadEffect), 1u);

    // Switching on plays it from its beginning, looping.
    Audio::getInstance()->pause(true);
    // The argument of pause is the new state of isNoMusic, so pause(true) plays and pause(false)
    // pauses.
    EXPECT_TRUE(Audio::isNoMusic);
    EXPECT_EQ(audio->getMusicFile(), "Music/scene.mid");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(audio->isMusicPlaying());

    // Off and on again: paused, then played again from its beginning.
    Audio::getInstance()->pause(false);
    EXPECT_TRUE(audio->isMusicPaused());
    Audio::getInstance()->pause(true);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->getRewindCount(), 1);
    // Still the one call from the first switching on: the second resumed by a rewind, not by
    // playing the file anew.
    EXPECT_EQ(audio->count(Call::PlayMusic), 1u);
}

TEST_F(AudioTest, SwitchingOnWhileMusicPlaysRestartsItAndSwitchingOffPausesIt) {
    Audio::getInstance()->playFengMianBGM();
    EXPECT_TRUE(audio->isMusicPlaying());
    Audio::getInstance()->pause(true);
    // The music was already playing, so the switch rewinds it instead of leaving it to run on.
    EXPECT_EQ(audio->getRewindCount(), 1);
    Audio::getInstance()->pause(false);
    EXPECT_FALSE(Audio::isNoMusic);
    EXPECT_TRUE(audio->isMusicPaused());
}
