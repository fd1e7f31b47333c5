#include "tests/assets/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every asset name written out in the game's sources: a string literal ending in the extension of
// a file the game loads.
std::set<std::string> assetNamesInTheGame() {
    static const std::regex literal(
        R"re("([A-Za-z0-9_./-]+\.(png|json|plist|mp3|mid|ExportJson|fnt|ttf))")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORCHARD_SOURCE_ROOT) / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

} // namespace

// A picture, sound, layout or animation that the game names but the baker no longer makes would
// only show as a gap or silence at run time.
TEST(GameAssetNames, EveryAssetNameTheGameWritesOutIsInTheBakedFolder) {
    const std::set<std::string> names = assetNamesInTheGame();
    ASSERT_FALSE(names.empty()) << "no asset names found under " << ORCHARD_SOURCE_ROOT << "/game";
    for (const std::string& name : names) {
        EXPECT_TRUE(AssetFolder::exists(name)) << name << " is named by the game but not baked";
    }
}
