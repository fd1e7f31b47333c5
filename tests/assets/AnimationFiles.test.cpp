/*
 * Checks that the baked animation files, frame atlases and digit images fit the way the game uses
 * them. Each AnimationCase becomes one run of the parameterized test, which parses the animation's
 * JSON, holds the frames it shows against the union of names that allFrames gathers, and then
 * looks for the movements the case lists. The plain tests below it measure images through
 * AssetFolder::pngSize. The tests share nothing but the constant tables.
 */
#include "tests/assets/AssetFolder.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One animation file and what it must hold. The description is its path in the baked folder and
// also labels the failures.
struct AnimationCase {
    std::string description;
    // Must equal the file's own "name" field. It is also the suffix of the test's name, so it has
    // to be unique and made of letters, digits or underscores.
    std::string name;
    // Movement indices that must be present; further ones in the file are accepted.
    std::vector<int> movements;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnimationCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AnimationCase& animation, std::ostream* out) {
    *out << animation.description;
}

// The last index is included: upTo(6) gives the seven indices 0 to 6.
std::vector<int> upTo(int last) {
    std::vector<int> all;
    for (int i = 0; i <= last; ++i) {
        all.push_back(i);
    }
    return all;
}

// What the game plays: three movements per piece type and the four wear stages of the three-hit
// piece; the prop effects; the hero; the boss's idle and hit per damage stage and its entrance;
// the lesson's hand; the menu's opening.
const std::vector<AnimationCase> kAnimations = {
    {"icon/icon.ExportJson", "icon", upTo(24)},     {"jineng3/jineng3.ExportJson", "jineng3", {0, 1, 2, 4}},
    {"publish/hero.ExportJson", "hero", {0, 1}},    {"publish/boss.ExportJson", "boss", upTo(6)},
    {"shouzhi/shouzhi.ExportJson", "shouzhi", {0}}, {"publish/kaichang.ExportJson", "kaichang", {0}},
};

// The atlases the game registers; frame names are shared across all of them.
const std::vector<std::string> kAtlases = {"icon/icon0.plist", "jineng3/jineng30.plist",
                                           "publish/hero0.plist", "shouzhi/shouzhi0.plist",
                                           "publish/kaichang0.plist"};

// An atlas that cannot be read adds no names, so its frames then show up as missing in the
// animations that use them.
std::set<std::string> allFrames() {
    std::set<std::string> frames;
    // Takes a key only when a <dict> follows it, which leaves out keys with plain values such as a
    // string or a number.
    const std::regex frameKey("<key>([^<]+)</key>\\s*<dict>");
    for (const std::string& atlas : kAtlases) {
        const std::string text = AssetFolder::read(atlas);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), frameKey); it != std::sregex_iterator();
             ++it) {
            const std::string key = (*it)[1];
            // These two keys also open a <dict>, but they are containers and not pictures.
            if (key != "frames" && key != "metadata") {
                frames.insert(key);
            }
        }
    }
    return frames;
}

class AnimationFilesTest : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimationFilesTest, HasEveryMovementTheGamePlaysWithFramesItsAtlasesHold) {
    const AnimationCase& animation = GetParam();
    rapidjson::Document document;
    std::string why;
    // The assertion ends the test here, because indexing a document that failed to parse is not
    // allowed.
    ASSERT_TRUE(AssetFolder::readJson(animation.description, document, why)) << why;
    EXPECT_STREQ(document["name"].GetString(), animation.name.c_str()) << animation.description;

    // The union is used because an animation may show frames of another atlas; the boss has no
    // atlas of its own in kAtlases.
    const std::set<std::string> frames = allFrames();
    std::set<int> indices;
    for (const rapidjson::Value& movement : document["movements"].GetArray()) {
        const int index = movement["index"].GetInt();
        indices.insert(index);
        EXPECT_GT(movement["duration"].GetDouble(), 0.0) << animation.description << ": movement " << index;
        for (const rapidjson::Value& track : movement["tracks"].GetArray()) {
            // Starts below zero so that a first key at 0 passes, and starts again for each track.
            // Equal times are accepted: 0, 4, 4 passes, while 0, 4, 3 fails at the 3.
            double last = -1;
            for (const rapidjson::Value& key : track["keys"].GetArray()) {
                EXPECT_GE(key["t"].GetDouble(), last) << animation.description << ": movement " << index;
                last = key["t"].GetDouble();
                if (key.HasMember("frame")) {
                    EXPECT_EQ(frames.count(key["frame"].GetString()), 1u)
                        << animation.description << ": movement " << index << " shows missing frame "
                        << key["frame"].GetString();
                }
            }
        }
    }
    // Runs after the whole file is read, since the movements may come in any order. For jineng3
    // the indices 0, 1, 2 and 4 are required, and a lack of 3 is no failure.
    for (int index : animation.movements) {
        EXPECT_EQ(indices.count(index), 1u) << animation.description << ": no movement " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Animations, AnimationFilesTest, ::testing::ValuesIn(kAnimations),
                         [](const ::testing::TestParamInfo<AnimationCase>& param) {
                             return param.param.name;
                         });

TEST(AnimationAtlases, EachAtlasImageIsBaked) {
    for (const std::string& atlas : kAtlases) {
        // "icon/icon0.plist" gives "icon/icon0.png", and the atlas text must then hold
        // "<string>icon0.png</string>", without the folder.
        const std::string image = atlas.substr(0, atlas.size() - std::string(".plist").size()) + ".png";
        int width = 0, height = 0;
        EXPECT_TRUE(AssetFolder::pngSize(image, width, height)) << image << " is missing or not a PNG";
        EXPECT_NE(
            AssetFolder::read(atlas).find("<string>" + image.substr(image.rfind('/') + 1) + "</string>"),
            std::string::npos)
            << atlas << " does not name its image";
    }
}

struct DigitAtlas {
    const char* image;
    int glyphWidth;
    int glyphHeight;
};

// "0" to "9" and then ":" side by side: eleven glyphs of the size the number labels cut them at.
TEST(DigitAtlases, HoldElevenGlyphsOfTheirSize) {
    const DigitAtlas atlases[] = {
        {"number/zi0.png", 24, 26},      {"number/zi1.png", 23, 33},  {"number/shuzi.png", 8, 13},
        {"number/levshuzi.png", 29, 39}, {"num/number4.png", 45, 62}, {"qd/SZ_1.png", 20, 24},
        {"qd/SZ_2.png", 20, 24},
    };
    for (const DigitAtlas& atlas : atlases) {
        int width = 0, height = 0;
        ASSERT_TRUE(AssetFolder::pngSize(atlas.image, width, height))
            << atlas.image << " is missing or not a PNG";
        // The width must match exactly: zi0.png with glyphs 24 wide has to be 11 * 24 = 264 pixels
        // wide and 26 high.
        EXPECT_EQ(width, 11 * atlas.glyphWidth) << atlas.image;
        EXPECT_EQ(height, atlas.glyphHeight) << atlas.image;
    }
}

} // namespace
