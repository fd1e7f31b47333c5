#include "tests/assets/AssetFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

namespace {

// An MP3 starts with an ID3 tag or straight with a frame's sync bits.
bool looksLikeMp3(const std::string& bytes) {
    if (bytes.size() < 128) {
        return false;
    }
    if (bytes.compare(0, 3, "ID3") == 0) {
        return true;
    }
    return static_cast<unsigned char>(bytes[0]) == 0xFF &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

TEST(SoundFiles, EveryEffectAndTheButtonSoundAreMp3) {
    // The effects by number, then the button's sound.
    const char* effects[] = {
        "Music/erase1.mp3",  "Music/erase2.mp3",       "Music/erase3.mp3",  "Music/erase4.mp3",
        "Music/erase5.mp3",  "Music/erase6.mp3",       "Music/frame.mp3",   "Music/soil.mp3",
        "Music/heart.mp3",   "Music/ice.mp3",          "Music/win.mp3",     "Music/winlater.mp3",
        "Music/winstar.mp3", "Music/zb1.mp3",          "Music/zb2.mp3",     "Music/zb3.mp3",
        "Music/lose.mp3",    "Music/finishtarget.mp3", "Music/attboss.mp3", "Music/combo4.mp3",
        "Music/btn.mp3",
    };
    for (const char* effect : effects) {
        EXPECT_TRUE(looksLikeMp3(AssetFolder::read(effect))) << effect << " is missing or not an MP3";
    }
}

TEST(SoundFiles, MusicIsAMidiFile) {
    const std::string bytes = AssetFolder::read("Music/scene.mid");
    ASSERT_GE(bytes.size(), 14u) << "Music/scene.mid is missing";
    EXPECT_EQ(bytes.compare(0, 4, "MThd"), 0) << "Music/scene.mid is not a MIDI file";
}

TEST(SoundFiles, TheMusicIsAlsoRenderedAsOneSeamlessLoopOfTheTune) {
    // The last Ogg page's granule position is the count of samples a player plays: the 24 bars of
    // the tune at 126 beats a minute, so the loop comes round on the bar line.
    const std::string bytes = AssetFolder::read("Music/scene.ogg");
    ASSERT_GE(bytes.size(), 4096u) << "Music/scene.ogg is missing";
    ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0) << "Music/scene.ogg is not an Ogg file";
    const std::size_t last = bytes.rfind("OggS");
    ASSERT_LE(last + 14, bytes.size());
    EXPECT_NE(static_cast<unsigned char>(bytes[last + 5]) & 4, 0) << "the last page ends the stream";
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) {
        granule = granule << 8 | static_cast<unsigned char>(bytes[last + 6 + static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(granule, 24u * 4u * 60u * 44100u / 126u);
}

TEST(ParticleFiles, EachIsAPlistWhoseTextureIsBaked) {
    const char* files[] = {"stars.plist", "lizi/tukuai_1.plist", "lizi/ice_1.plist",
                           "lizi/shanshanliang_1.plist"};
    const std::regex texture("<key>texture</key>\\s*<string>([^<]*)</string>");
    for (const char* file : files) {
        const std::string text = AssetFolder::read(file);
        ASSERT_NE(text.find("<plist"), std::string::npos) << file << " is missing or not a plist";
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, texture)) << file << " names no texture";
        EXPECT_TRUE(AssetFolder::exists(match[1])) << file << " names missing texture " << match[1];
    }
}

// The glitter that flies to a goal is removed when its emission ends, and the credit arrives at
// the end of a half-second flight: it must still be emitting then.
TEST(ParticleFiles, GoalGlitterOutlastsItsFlight) {
    const std::string text = AssetFolder::read("lizi/shanshanliang_1.plist");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("<key>duration</key>\\s*<real>([-0-9.]+)</real>")));
    const double duration = std::stod(match[1]);
    EXPECT_TRUE(duration < 0 || duration > 0.5) << "duration " << duration;
}

} // namespace
