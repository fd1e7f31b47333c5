/*
 * Checks the baked layouts and the menu's scene file against the tags in LayoutTags.h, by which
 * the game finds its widgets. layoutCases builds a table of files with the tags and widget types
 * expected in each, and two parameterized tests run over it: one matches the tags among the root's
 * direct children, the other walks the whole tree for pictures. Separate tests cover what the
 * table cannot express: a nested banner, the positions of the level buttons and the components of
 * the menu scene. Every test parses its file afresh, and the helpers hand out pointers into that
 * document, which must outlive them.
 */
#include "game/ui/LayoutTags.h"
#include "tests/assets/AssetFolder.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// A widget the game finds by its tag among the direct children of the layout root, with the
// kind it uses it as. `mayBeHidden` marks the few that the game hides itself.
struct Lookup {
    // Compared with the "tag" of the root's direct children; a widget deeper in the tree does not
    // satisfy it.
    int tag;
    // Must match the widget's "type" text exactly, including upper and lower case.
    const char* type;
    // Permits a hidden widget but does not demand one: a visible widget passes with either value.
    bool mayBeHidden = false;
};

// One layout file and the widgets it must hold. The file name is relative to the baked folder and
// also supplies the test's name.
struct LayoutCase {
    std::string file;
    std::vector<Lookup> lookups;
};

// Makes GoogleTest show the file name for a failing case instead of the bytes of the struct; it is
// found through the namespace of LayoutCase.
void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.file;
}

// Builds the table that both parameterized tests run over. A tag the game starts to look up has to
// be added here to be checked, and a new entry gets the picture check along with it.
std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    cases.push_back({LayoutTags::Menu::FILE,
                     {{LayoutTags::Menu::START, "Button"},
                      {LayoutTags::Menu::SHOP, "Button", true},
                      {LayoutTags::Menu::HELP, "Button"},
                      {LayoutTags::Menu::DAILY, "Button", true},
                      {LayoutTags::Menu::EXIT, "Button"},
                      {LayoutTags::Menu::MORE, "Button", true},
                      {LayoutTags::Menu::MUSIC, "Button"},
                      {LayoutTags::Menu::SOUND, "Button"}}});
    cases.push_back({LayoutTags::Exit::FILE,
                     {{LayoutTags::Exit::CONFIRM, "Button"}, {LayoutTags::Exit::CANCEL, "Button"}}});

    // The buttons come from the same levelButton function that LayoutTags offers, so a change of
    // LEVEL_COUNT alters the number of checks with no edit here.
    LayoutCase map{LayoutTags::Map::FILE, {}};
    for (int level = 0; level < LayoutTags::Map::LEVEL_COUNT; ++level) {
        map.lookups.push_back({LayoutTags::Map::levelButton(level), "Button"});
    }
    cases.push_back(map);
    cases.push_back({LayoutTags::MapBar::FILE,
                     {{LayoutTags::MapBar::MENU, "Button"},
                      {LayoutTags::MapBar::LIFE_SHOP, "Button"},
                      {LayoutTags::MapBar::APPLE_SHOP, "Button"},
                      {LayoutTags::MapBar::DIAMOND_SHOP, "Button"},
                      {LayoutTags::MapBar::COUNTDOWN, "Text"},
                      {LayoutTags::MapBar::LIVES, "Text"},
                      {LayoutTags::MapBar::APPLES, "Text"},
                      {LayoutTags::MapBar::DIAMONDS, "Text"}}});
    LayoutCase preLevel{LayoutTags::PreLevel::FILE,
                        {{LayoutTags::PreLevel::LEVEL, "Text"},
                         {LayoutTags::PreLevel::PLAY, "Button"},
                         {LayoutTags::PreLevel::CLOSE, "Button"}}};
    // Each of the three boosters needs two widgets, the button that buys it and the image that
    // shows it.
    for (int booster = 0; booster < 3; ++booster) {
        preLevel.lookups.push_back({LayoutTags::PreLevel::buyButton(booster), "Button"});
        preLevel.lookups.push_back({LayoutTags::PreLevel::shownImage(booster), "ImageView"});
    }
    cases.push_back(preLevel);

    // The normal and the boss panel differ in the widgets listed here; the pause button and the
    // props they have in common are added to both below.
    LayoutCase normal{LayoutTags::GamePanel::FILE,
                      {{LayoutTags::GamePanel::LEVEL, "Text"},
                       {LayoutTags::GamePanel::SCORE_PERCENT, "Text"},
                       {LayoutTags::GamePanel::SCORE_BAR, "LoadingBar"},
                       {LayoutTags::GamePanel::STARS[0], "ImageView"},
                       {LayoutTags::GamePanel::STARS[1], "ImageView"},
                       {LayoutTags::GamePanel::STARS[2], "ImageView"},
                       {LayoutTags::GamePanel::MOVES, "Text"}}};
    LayoutCase boss{LayoutTags::BossPanel::FILE,
                    {{LayoutTags::BossPanel::LEVEL, "Text"},
                     {LayoutTags::BossPanel::MOVES, "Text"},
                     {LayoutTags::BossPanel::MOVES_BAR, "LoadingBar"},
                     {LayoutTags::BossPanel::BOSS_HP, "Text"},
                     {LayoutTags::BossPanel::BOSS_HP_BAR, "LoadingBar"}}};
    // Goes through pointers so that the lookups land in normal and boss themselves. It has to come
    // before the two push_back calls, which copy the cases as they are at that moment.
    for (LayoutCase* level : {&normal, &boss}) {
        level->lookups.push_back({LayoutTags::LevelPanel::PAUSE, "Button"});
        for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
            level->lookups.push_back({LayoutTags::LevelPanel::propButton(prop), "Button"});
            level->lookups.push_back({LayoutTags::LevelPanel::propLabel(prop), "Text"});
        }
    }
    cases.push_back(normal);
    cases.push_back(boss);
    cases.push_back({LayoutTags::Pause::FILE,
                     {{LayoutTags::Pause::RESUME, "Button"},
                      {LayoutTags::Pause::MAP, "Button"},
                      {LayoutTags::Pause::HELP, "Button", true},
                      {LayoutTags::Pause::MUSIC, "Button"},
                      {LayoutTags::Pause::SOUND, "Button"}}});
    // The table reaches direct children only, so the banner inside this holder is checked by
    // GoalBannerLayout below.
    cases.push_back({LayoutTags::GoalBanner::FILE, {{LayoutTags::GoalBanner::HOLDER, "Panel"}}});
    cases.push_back({LayoutTags::BossOffer::FILE,
                     {{LayoutTags::BossOffer::FIGHT, "Button"},
                      {LayoutTags::BossOffer::HP_30, "Button"},
                      {LayoutTags::BossOffer::HP_60, "Button"},
                      {LayoutTags::BossOffer::HP_80, "Button"}}});
    cases.push_back({LayoutTags::Win::FILE,
                     {{LayoutTags::Win::CONTINUE, "Button"},
                      {LayoutTags::Win::LEVEL, "Text"},
                      {LayoutTags::Win::SCORE, "Text"},
                      {LayoutTags::Win::APPLES, "Text"}}});
    cases.push_back({LayoutTags::Lose::FILE,
                     {{LayoutTags::Lose::LIFE_SHOP, "Button"},
                      {LayoutTags::Lose::RETRY, "Button"},
                      {LayoutTags::Lose::MAP, "Button"},
                      {LayoutTags::Lose::LEVEL, "Text"},
                      {LayoutTags::Lose::LIVES, "Text"},
                      {LayoutTags::Lose::COUNTDOWN, "Text"}}});
    cases.push_back({LayoutTags::LifeShop::FILE,
                     {{LayoutTags::Shop::CLOSE, "Button"},
                      {LayoutTags::LifeShop::MAX_LIFE, "Button"},
                      {LayoutTags::LifeShop::ONE_LIFE, "Button"},
                      {LayoutTags::LifeShop::LIVES, "Text"}}});
    LayoutCase apples{LayoutTags::AppleShop::FILE,
                      {{LayoutTags::Shop::CLOSE, "Button"}, {LayoutTags::AppleShop::APPLES, "Text"}}};
    LayoutCase diamonds{LayoutTags::DiamondShop::FILE,
                        {{LayoutTags::Shop::CLOSE, "Button"}, {LayoutTags::DiamondShop::DIAMONDS, "Text"}}};
    // Both shops number their row buttons from FIRST_ROW without gaps, so row 2 has the tag
    // FIRST_ROW + 2. As above, the rows must be added before the cases are copied into the list.
    for (LayoutCase* shop : {&apples, &diamonds}) {
        for (int row = 0; row < LayoutTags::Shop::ROW_COUNT; ++row) {
            shop->lookups.push_back({LayoutTags::Shop::FIRST_ROW + row, "Button"});
        }
    }
    cases.push_back(apples);
    cases.push_back(diamonds);
    // Each kind of offer has a layout file of its own, but all of them use the same two tags.
    for (int kind = 0; kind < LayoutTags::Offer::KIND_COUNT; ++kind) {
        cases.push_back({LayoutTags::Offer::file(kind),
                         {{LayoutTags::Offer::CLOSE, "Button"}, {LayoutTags::Offer::BUY, "Button"}}});
    }
    return cases;
}

// Null when the value is not an object or has no "children" array; an empty array still gives a
// pointer. The result points into the parsed document, so it is valid only while that document
// lives unchanged.
const rapidjson::Value* childrenOf(const rapidjson::Value& widget) {
    if (!widget.IsObject() || !widget.HasMember("children") || !widget["children"].IsArray()) {
        return nullptr;
    }
    return &widget["children"];
}

// A missing tag and one that is not an integer both give -1, which the callers can tell from the
// tags they look up. The widget must be a JSON object, as HasMember requires it.
int tagOf(const rapidjson::Value& widget) {
    return widget.HasMember("tag") && widget["tag"].IsInt() ? widget["tag"].GetInt() : -1;
}

// Every picture a widget tree names, with the path of the widget that names it.
void collectImages(const rapidjson::Value& widget, const std::string& where,
                   std::map<std::string, std::string>& out) {
    // A field that is absent or not a string is passed over, so a button without a disabled
    // picture is no failure.
    for (const char* field : {"image", "pressedImage", "disabledImage"}) {
        if (widget.HasMember(field) && widget[field].IsString()) {
            // emplace keeps the first entry, so a picture used by several widgets is reported
            // once, with the first widget that the walk meets.
            out.emplace(widget[field].GetString(), where);
        }
    }
    // Visits a widget before its children and extends the path on the way down, for example to
    // "root/children[2]/children[0]". A widget without children ends the recursion.
    if (const rapidjson::Value* children = childrenOf(widget)) {
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            collectImages((*children)[i], where + "/children[" + std::to_string(i) + "]", out);
        }
    }
}

// Carries no state; it ties the two TEST_P bodies below to the same cases, so each layout yields
// two tests.
class LayoutTagsTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTagsTest, RootHoldsEveryTagTheGameLooksUpWithItsKind) {
    const LayoutCase& layout = GetParam();
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(layout.file, document, why)) << why;
    // The order of these assertions matters: each one makes sure of what the next lines index, and
    // a failure ends the test before they run.
    ASSERT_TRUE(document.IsObject() && document.HasMember("root")) << layout.file << ": no root widget";
    ASSERT_STREQ(document["kind"].GetString(), "layout") << layout.file;
    const rapidjson::Value* children = childrenOf(document["root"]);
    ASSERT_NE(children, nullptr) << layout.file << ": the root has no children";

    std::map<int, const rapidjson::Value*> byTag;
    for (const rapidjson::Value& child : children->GetArray()) {
        const int tag = tagOf(child);
        if (tag >= 0) {
            // emplace refuses a tag that is already there, so a duplicate is reported and the
            // first widget stays the one that is checked. Untagged children give -1 and were
            // skipped above.
            EXPECT_TRUE(byTag.emplace(tag, &child).second)
                << layout.file << ": tag " << tag << " appears twice among the root's children";
        }
    }
    for (const Lookup& lookup : layout.lookups) {
        auto found = byTag.find(lookup.tag);
        if (found == byTag.end()) {
            ADD_FAILURE() << layout.file << ": missing tag " << lookup.tag << " among the root's children";
            // Moves on to the next lookup, so one run lists every missing tag, and the end
            // iterator is never dereferenced below.
            continue;
        }
        const rapidjson::Value& widget = *found->second;
        EXPECT_STREQ(widget["type"].GetString(), lookup.type) << layout.file << ": tag " << lookup.tag;
        // A widget without a "visible" field counts as visible.
        const bool visible = !widget.HasMember("visible") || widget["visible"].GetBool();
        // Fails for one combination alone: a hidden widget whose lookup does not allow it.
        EXPECT_TRUE(visible || lookup.mayBeHidden)
            << layout.file << ": tag " << lookup.tag << " is hidden, and nothing in the game shows it";
    }
}

TEST_P(LayoutTagsTest, EveryPictureItNamesIsBaked) {
    const LayoutCase& layout = GetParam();
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(layout.file, document, why)) << why;
    std::map<std::string, std::string> images;
    // Unlike the tag check, this covers nested widgets at every depth as well as the root's own
    // picture.
    collectImages(document["root"], "root", images);
    for (const auto& [image, where] : images) {
        EXPECT_TRUE(AssetFolder::exists(image)) << layout.file << ": " << where << " names missing " << image;
    }
}

// GoogleTest needs unique names made of letters, digits and underscores, so the file name is
// reduced to that: "publish/Page_map.json" becomes "Page_map". Two layouts with the same file name
// in different folders would clash here.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTagsTest, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             const std::string& file = param.param.file;
                             // Without a folder rfind gives npos, and npos + 1 wraps to 0, so the
                             // whole name is kept.
                             std::string name = file.substr(file.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Looks one level deeper than the table does: first for the holder among the root's children, then
// for the banner among the holder's own.
TEST(GoalBannerLayout, BannerSitsInsideItsHolder) {
    const std::string file = LayoutTags::GoalBanner::FILE;
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(file, document, why)) << why;
    const rapidjson::Value* holder = nullptr;
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        if (tagOf(child) == LayoutTags::GoalBanner::HOLDER) {
            holder = &child;
        }
    }
    ASSERT_NE(holder, nullptr) << file << ": missing tag " << LayoutTags::GoalBanner::HOLDER;
    const rapidjson::Value* inside = childrenOf(*holder);
    ASSERT_NE(inside, nullptr) << file << ": tag " << LayoutTags::GoalBanner::HOLDER << " holds nothing";
    bool banner = false;
    for (const rapidjson::Value& child : inside->GetArray()) {
        // Once the banner is found the flag stays true, whatever children follow.
        banner = banner || tagOf(child) == LayoutTags::GoalBanner::BANNER;
    }
    EXPECT_TRUE(banner) << file << ": missing tag " << LayoutTags::GoalBanner::BANNER << " inside tag "
                        << LayoutTags::GoalBanner::HOLDER;
}

// The map scrolls by up to its height less one screen and centres a level by its button's height,
// so the levels must climb from the first screen to the last one.
TEST(LevelMapLayout, LevelsClimbTheMapFromTheFirstScreenToTheLast) {
    // Heights count upwards from the bottom of the map: the first screen spans 0 to 960 and the
    // last one ends at HEIGHT.
    const double screenHeight = 960;
    const double height = LayoutTags::Map::HEIGHT;
    const int levelCount = LayoutTags::Map::LEVEL_COUNT;
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(LayoutTags::Map::FILE, document, why)) << why;
    std::map<int, std::pair<double, double>> centres; // by level, from 0
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        // The level is the distance from the first button's tag, which relies on levelButton
        // numbering the levels one after another. The range check drops other widgets of the map.
        const int level = tagOf(child) - LayoutTags::Map::levelButton(0);
        if (level >= 0 && level < levelCount) {
            centres[level] = {child["x"].GetDouble(), child["y"].GetDouble()};
        }
    }
    // The keys lie between 0 and levelCount - 1, so a full count means that no level is missing.
    // This must hold before the indexing below, since operator[] would quietly add a level at (0,
    // 0).
    ASSERT_EQ(centres.size(), static_cast<std::size_t>(levelCount));
    const int last = levelCount - 1;
    // Level 1 must lie in the lower half of the first screen, below 480.
    EXPECT_LT(centres[0].second, screenHeight / 2) << "level 1 is not on the map's first screen";
    EXPECT_GT(centres[last].second, height - screenHeight / 2)
        << "level " << levelCount << " is not on the map's last screen";
    // With the check before it, this leaves the last level a band from HEIGHT - 480 to HEIGHT -
    // 100, both ends excluded. For a height of 5000 that would be 4520 to 4900.
    EXPECT_LT(centres[last].second, height - 100) << "level " << levelCount << " hides under the top bar";
    for (int level = 1; level < levelCount; ++level) {
        // Strictly higher, so two levels at the same height fail. The map counts levels from 0 and
        // the messages from 1, hence the + 1.
        EXPECT_GT(centres[level].second, centres[level - 1].second)
            << "level " << level + 1 << " is not above the one before";
        const double dx = centres[level].first - centres[level - 1].first;
        const double dy = centres[level].second - centres[level - 1].second;
        // Compares squares, which avoids a root: centres 40 across and 50 up apart give 4100, at
        // least 4096, and pass; 40 and 49 give 4001 and fail. Only neighbouring levels are
        // compared.
        EXPECT_GE(dx * dx + dy * dy, 64.0 * 64.0) << "levels " << level << " and " << level + 1 << " overlap";
    }
    for (const auto& [level, centre] : centres) {
        // Both limits are included, so centres at exactly 40 or 500 pass.
        EXPECT_TRUE(centre.first >= 40 && centre.first <= 500)
            << "level " << level + 1 << " leaves the screen";
    }
}

// Checks the nodes of the menu scene by tag: the opening animation in every field, the menu by the
// layout it names, and the scenery by whether its file is there.
TEST(MenuSceneFile, NodesCarryTheOpeningTheMenuAndItsScenery) {
    const std::string file = LayoutTags::MenuScene::FILE;
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(file, document, why)) << why;
    ASSERT_STREQ(document["kind"].GetString(), "scene");
    std::map<int, const rapidjson::Value*> nodes;
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        // Nodes without a tag share the key -1, and for a repeated tag the last node stays.
        nodes[tagOf(child)] = &child;
    }
    // Gives the first component of the node with this tag, or null when there is no such node or
    // it has no components. The count test must come first, because nodes[tag] would otherwise
    // insert a null pointer that the next test follows.
    auto component = [&nodes](int tag) -> const rapidjson::Value* {
        if (nodes.count(tag) == 0 || !nodes[tag]->HasMember("components") ||
            (*nodes[tag])["components"].Empty()) {
            return nullptr;
        }
        return &(*nodes[tag])["components"][0];
    };

    const rapidjson::Value* opening = component(LayoutTags::MenuScene::OPENING);
    ASSERT_NE(opening, nullptr) << file << ": node " << LayoutTags::MenuScene::OPENING << " has no component";
    EXPECT_STREQ((*opening)["type"].GetString(), "animation");
    EXPECT_STREQ((*opening)["name"].GetString(), "kaichang");
    EXPECT_STREQ((*opening)["image"].GetString(), "publish/kaichang0.png");
    EXPECT_STREQ((*opening)["plist"].GetString(), "publish/kaichang0.plist");
    EXPECT_STREQ((*opening)["description"].GetString(), "publish/kaichang.ExportJson");
    // The names matched above; this makes sure the files behind them were baked too.
    for (const char* field : {"image", "plist", "description"}) {
        EXPECT_TRUE(AssetFolder::exists((*opening)[field].GetString())) << (*opening)[field].GetString();
    }

    const rapidjson::Value* menu = component(LayoutTags::MenuScene::MENU);
    ASSERT_NE(menu, nullptr) << file << ": node " << LayoutTags::MenuScene::MENU << " has no component";
    EXPECT_STREQ((*menu)["type"].GetString(), "layout");
    // Ties the scene to the same file that layoutCases lists, so the tag checks apply to the
    // layout this scene names.
    EXPECT_STREQ((*menu)["file"].GetString(), LayoutTags::Menu::FILE);

    const rapidjson::Value* scenery = component(LayoutTags::MenuScene::SCENERY);
    ASSERT_NE(scenery, nullptr) << file << ": node " << LayoutTags::MenuScene::SCENERY << " has no component";
    // Any file name is accepted for the scenery as long as that file is baked.
    EXPECT_TRUE(AssetFolder::exists((*scenery)["file"].GetString())) << (*scenery)["file"].GetString();
}

} // namespace
