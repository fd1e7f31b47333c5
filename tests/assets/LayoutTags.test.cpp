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
    int tag;
    const char* type;
    bool mayBeHidden = false;
};

struct LayoutCase {
    std::string file;
    std::vector<Lookup> lookups;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.file;
}

void addRange(std::vector<Lookup>& to, int first, int last, int step, const char* type) {
    for (int tag = first; tag <= last; tag += step) {
        to.push_back({tag, type});
    }
}

std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    cases.push_back({"publish/Page_menu.json",
                     {{7, "Button"},
                      {8, "Button", true},
                      {9, "Button"},
                      {10, "Button", true},
                      {11, "Button"},
                      {12, "Button", true},
                      {1840, "Button"}}});
    cases.push_back({"publish/Page_tuichu.json", {{52, "Button"}, {48, "Button"}}});

    LayoutCase map{"publish/Page_map.json", {}};
    addRange(map.lookups, 156, 230, 1, "Button");
    cases.push_back(map);
    cases.push_back({"publish/Page_map1.json",
                     {{152, "Button"},
                      {153, "Button"},
                      {154, "Button"},
                      {155, "Button"},
                      {1275, "Text"},
                      {1276, "Text"},
                      {1277, "Text"},
                      {1279, "Text"}}});
    cases.push_back({"publish/Page_guanqia.json",
                     {{1280, "Text"},
                      {245, "Button"},
                      {246, "Button"},
                      {247, "Button"},
                      {248, "Button"},
                      {255, "ImageView"},
                      {257, "ImageView"},
                      {259, "ImageView"},
                      {696, "Button"}}});

    LayoutCase normal{"publish/Page_game_pt.json",
                      {{1010, "Text"},
                       {1294, "Text"},
                       {72, "LoadingBar"},
                       {75, "ImageView"},
                       {77, "ImageView"},
                       {79, "ImageView"},
                       {1295, "Text"},
                       {61, "Button"}}};
    LayoutCase boss{"publish/Page_game_boss.json",
                    {{1675, "Text"},
                     {1013, "Text"},
                     {100, "LoadingBar"},
                     {1011, "Text"},
                     {105, "LoadingBar"},
                     {61, "Button"}}};
    for (LayoutCase* level : {&normal, &boss}) {
        addRange(level->lookups, 63, 71, 2, "Button");
        addRange(level->lookups, 1014, 1022, 2, "Text");
    }
    cases.push_back(normal);
    cases.push_back(boss);
    cases.push_back({"publish/Page_zanting.json",
                     {{773, "Button"}, {942, "Button"}, {944, "Button", true}, {946, "Button"}}});
    cases.push_back({"publish/Page_tishimubiao.json", {{106, "Panel"}}});
    cases.push_back(
        {"publish/Page_boss.json", {{767, "Button"}, {768, "Button"}, {769, "Button"}, {770, "Button"}}});
    cases.push_back(
        {"publish/Page_win.json", {{738, "Button"}, {1281, "Text"}, {1282, "Text"}, {1284, "Text"}}});
    cases.push_back({"publish/Page_lose.json",
                     {{738, "Button"},
                      {759, "Button"},
                      {761, "Button"},
                      {1502, "Text"},
                      {1287, "Text"},
                      {1285, "Text"}}});
    cases.push_back(
        {"publish/Page_shop_tili.json", {{954, "Button"}, {980, "Button"}, {982, "Button"}, {1290, "Text"}}});
    LayoutCase apples{"publish/Page_shop_pg.json", {{954, "Button"}, {1292, "Text"}}};
    LayoutCase diamonds{"publish/Page_shop_zs.json", {{954, "Button"}, {1288, "Text"}}};
    addRange(apples.lookups, 956, 960, 1, "Button");
    addRange(diamonds.lookups, 956, 960, 1, "Button");
    cases.push_back(apples);
    cases.push_back(diamonds);
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        cases.push_back({"publish/Page_erji_goumai" + std::to_string(number) + ".json",
                         {{305, "Button"}, {501, "Button"}}});
    }
    return cases;
}

const rapidjson::Value* childrenOf(const rapidjson::Value& widget) {
    if (!widget.IsObject() || !widget.HasMember("children") || !widget["children"].IsArray()) {
        return nullptr;
    }
    return &widget["children"];
}

int tagOf(const rapidjson::Value& widget) {
    return widget.HasMember("tag") && widget["tag"].IsInt() ? widget["tag"].GetInt() : -1;
}

// Every picture a widget tree names, with the path of the widget that names it.
void collectImages(const rapidjson::Value& widget, const std::string& where,
                   std::map<std::string, std::string>& out) {
    for (const char* field : {"image", "pressedImage", "disabledImage"}) {
        if (widget.HasMember(field) && widget[field].IsString()) {
            out.emplace(widget[field].GetString(), where);
        }
    }
    if (const rapidjson::Value* children = childrenOf(widget)) {
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            collectImages((*children)[i], where + "/children[" + std::to_string(i) + "]", out);
        }
    }
}

class LayoutTagsTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTagsTest, RootHoldsEveryTagTheGameLooksUpWithItsKind) {
    const LayoutCase& layout = GetParam();
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson(layout.file, document, why)) << why;
    ASSERT_TRUE(document.IsObject() && document.HasMember("root")) << layout.file << ": no root widget";
    ASSERT_STREQ(document["kind"].GetString(), "layout") << layout.file;
    const rapidjson::Value* children = childrenOf(document["root"]);
    ASSERT_NE(children, nullptr) << layout.file << ": the root has no children";

    std::map<int, const rapidjson::Value*> byTag;
    for (const rapidjson::Value& child : children->GetArray()) {
        const int tag = tagOf(child);
        if (tag >= 0) {
            EXPECT_TRUE(byTag.emplace(tag, &child).second)
                << layout.file << ": tag " << tag << " appears twice among the root's children";
        }
    }
    for (const Lookup& lookup : layout.lookups) {
        auto found = byTag.find(lookup.tag);
        if (found == byTag.end()) {
            ADD_FAILURE() << layout.file << ": missing tag " << lookup.tag << " among the root's children";
            continue;
        }
        const rapidjson::Value& widget = *found->second;
        EXPECT_STREQ(widget["type"].GetString(), lookup.type) << layout.file << ": tag " << lookup.tag;
        const bool visible = !widget.HasMember("visible") || widget["visible"].GetBool();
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
    collectImages(document["root"], "root", images);
    for (const auto& [image, where] : images) {
        EXPECT_TRUE(AssetFolder::exists(image)) << layout.file << ": " << where << " names missing " << image;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTagsTest, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             const std::string& file = param.param.file;
                             std::string name = file.substr(file.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(GoalBannerLayout, BannerSitsInsideItsHolder) {
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson("publish/Page_tishimubiao.json", document, why)) << why;
    const rapidjson::Value* holder = nullptr;
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        if (tagOf(child) == 106) {
            holder = &child;
        }
    }
    ASSERT_NE(holder, nullptr) << "Page_tishimubiao.json: missing tag 106";
    const rapidjson::Value* inside = childrenOf(*holder);
    ASSERT_NE(inside, nullptr) << "Page_tishimubiao.json: tag 106 holds nothing";
    bool banner = false;
    for (const rapidjson::Value& child : inside->GetArray()) {
        banner = banner || tagOf(child) == 107;
    }
    EXPECT_TRUE(banner) << "Page_tishimubiao.json: missing tag 107 inside tag 106";
}

// The map scrolls between y 0 and -2880 and centres a level by its button's height, so the
// levels must climb from the first screen to the last one.
TEST(LevelMapLayout, LevelsClimbTheMapFromTheFirstScreenToTheLast) {
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson("publish/Page_map.json", document, why)) << why;
    std::map<int, std::pair<double, double>> centres;
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        const int tag = tagOf(child);
        if (tag >= 156 && tag <= 230) {
            centres[tag] = {child["x"].GetDouble(), child["y"].GetDouble()};
        }
    }
    ASSERT_EQ(centres.size(), 75u);
    EXPECT_LT(centres[156].second, 480) << "level 1 is not on the map's first screen";
    EXPECT_GT(centres[230].second, 2880 + 480) << "level 75 is not on the map's last screen";
    EXPECT_LT(centres[230].second, 3840 - 100) << "level 75 hides under the top bar";
    for (int tag = 157; tag <= 230; ++tag) {
        EXPECT_GT(centres[tag].second, centres[tag - 1].second)
            << "level " << tag - 155 << " is not above the one before";
        const double dx = centres[tag].first - centres[tag - 1].first;
        const double dy = centres[tag].second - centres[tag - 1].second;
        EXPECT_GE(dx * dx + dy * dy, 64.0 * 64.0)
            << "levels " << tag - 156 << " and " << tag - 155 << " overlap";
    }
    for (const auto& [tag, centre] : centres) {
        EXPECT_TRUE(centre.first >= 40 && centre.first <= 500)
            << "level " << tag - 155 << " leaves the screen";
    }
}

TEST(MenuSceneFile, NodesCarryTheOpeningTheMenuAndItsScenery) {
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(AssetFolder::readJson("publish/fm-c.json", document, why)) << why;
    ASSERT_STREQ(document["kind"].GetString(), "scene");
    std::map<int, const rapidjson::Value*> nodes;
    for (const rapidjson::Value& child : childrenOf(document["root"])->GetArray()) {
        nodes[tagOf(child)] = &child;
    }
    auto component = [&nodes](int tag) -> const rapidjson::Value* {
        if (nodes.count(tag) == 0 || !nodes[tag]->HasMember("components") ||
            (*nodes[tag])["components"].Empty()) {
            return nullptr;
        }
        return &(*nodes[tag])["components"][0];
    };

    const rapidjson::Value* opening = component(10006);
    ASSERT_NE(opening, nullptr) << "fm-c.json: node 10006 has no component";
    EXPECT_STREQ((*opening)["type"].GetString(), "animation");
    EXPECT_STREQ((*opening)["name"].GetString(), "kaichang");
    EXPECT_STREQ((*opening)["image"].GetString(), "publish/kaichang0.png");
    EXPECT_STREQ((*opening)["plist"].GetString(), "publish/kaichang0.plist");
    EXPECT_STREQ((*opening)["description"].GetString(), "publish/kaichang.ExportJson");
    for (const char* field : {"image", "plist", "description"}) {
        EXPECT_TRUE(AssetFolder::exists((*opening)[field].GetString())) << (*opening)[field].GetString();
    }

    const rapidjson::Value* menu = component(10007);
    ASSERT_NE(menu, nullptr) << "fm-c.json: node 10007 has no component";
    EXPECT_STREQ((*menu)["type"].GetString(), "layout");
    EXPECT_STREQ((*menu)["file"].GetString(), "publish/Page_menu.json");

    const rapidjson::Value* scenery = component(10012);
    ASSERT_NE(scenery, nullptr) << "fm-c.json: node 10012 has no component";
    EXPECT_TRUE(AssetFolder::exists((*scenery)["file"].GetString())) << (*scenery)["file"].GetString();
}

} // namespace
