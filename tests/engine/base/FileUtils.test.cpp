/*
 * Checks which names may be looked up and how a lookup walks the search folders, using real files
 * in a temporary tree. FileUtils is one shared instance, so the fixture saves its root and search
 * paths, points them at the tree and puts them back afterwards. One name exists in two folders
 * with different text, so the text read tells which folder won.
 */
#include "engine/base/FileUtils.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

TEST(FileUtilsNames, OnlyNamesThatStayInsideTheFoldersAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots are refused only as a whole path part: "..." and "a..b/c" pass, while "a/.." fails
    // even though it never climbs above the folder. Backslashes separate parts too, and a drive
    // prefix is refused on every platform.
    const Case cases[] = {
        {"a.png", true},        {"w540/icon/a.png", true}, {"...", true},
        {"a..b/c", true},       {"./a.png", true},         {"", false},
        {"/etc/passwd", false}, {"\\share\\x", false},     {"C:/x.png", false},
        {"..", false},          {"../a.png", false},       {"a/../../b", false},
        {"a/..", false},        {"a\\..\\b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::isSafeName(c.name), c.safe) << c.name;
    }
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = files().getResourceRoot();
        _savedPaths = files().getSearchPaths();
        // The process id keeps test programs running at the same time out of each other's tree.
        _root = fs::temp_directory_path() / ("fileutils-" + std::to_string(getpid()));
        fs::remove_all(_root);
        write("first/both.txt", "from first");
        write("second/both.txt", "from second");
        write("second/only/second.txt", "deep");
        // Lies in the root beside the search folders, so one step up from either of them would
        // reach it.
        write("secret.txt", "outside the folders");
        files().setResourceRoot(_root.string());
        files().setSearchPaths({"first", "second"});
    }
    void TearDown() override {
        files().setResourceRoot(_savedRoot);
        files().setSearchPaths(_savedPaths);
        fs::remove_all(_root);
    }
    void write(const std::string& name, const std::string& text) {
        const fs::path path = _root / name;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text can be read back
        // at once.
        std::ofstream(path) << text;
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    fs::path _root;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

TEST_F(FileUtilsTest, FoldersAreSearchedInOrder) {
    std::string text;
    EXPECT_TRUE(files().getContents("both.txt", text));
    EXPECT_EQ(text, "from first");
    // Absent from first, so the search has to go on to second.
    EXPECT_TRUE(files().getContents("only/second.txt", text));
    EXPECT_EQ(text, "deep");
    EXPECT_EQ(fs::path(files().fullPathForFilename("only/second.txt")),
              (_root / "second" / "only" / "second.txt").lexically_normal());

    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(files().getData("only/second.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "deep");
}

TEST_F(FileUtilsTest, MissingAndRefusedNamesReadNothing) {
    // Filled beforehand to show that a failed read clears the caller's string.
    std::string text = "left over";
    EXPECT_FALSE(files().getContents("nothing.txt", text));
    EXPECT_TRUE(text.empty());
    // The file exists one level up, but the name would leave the folders.
    EXPECT_FALSE(files().getContents("../secret.txt", text));
    // This file exists, so the refusal comes from the absolute form of the name.
    EXPECT_FALSE(files().getContents((_root / "secret.txt").string(), text));
    EXPECT_FALSE(files().isFileExist("only/../../secret.txt"));
    EXPECT_FALSE(files().isFileExist("only")); // a folder is not a file
}

TEST_F(FileUtilsTest, AnAbsoluteSearchFolderIgnoresTheRoot) {
    // With a root that does not exist, the read can succeed only if the absolute folder is used as
    // it stands.
    files().setResourceRoot("/nonexistent");
    files().setSearchPaths({(_root / "second").string()});
    std::string text;
    EXPECT_TRUE(files().getContents("both.txt", text));
    EXPECT_EQ(text, "from second");
}

TEST_F(FileUtilsTest, NewSearchFoldersAreHonouredAndFilesMadeLaterAreFound) {
    std::string text;
    // Asked before the file is made, so a remembered miss would fail the read below.
    EXPECT_FALSE(files().isFileExist("later.txt"));
    write("first/later.txt", "made later");
    EXPECT_TRUE(files().getContents("later.txt", text)); // a miss is not remembered
    EXPECT_TRUE(files().getContents("both.txt", text));
    // The same folders set again are no change: caches keyed on the generation keep what they hold.
    const std::uint64_t generation = files().getGeneration();
    files().setResourceRoot(_root.string());
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getGeneration(), generation);
    files().setSearchPaths({"second"});
    EXPECT_NE(files().getGeneration(), generation);
    EXPECT_TRUE(files().getContents("both.txt", text)); // a find is forgotten with the old folders
    EXPECT_EQ(text, "from second");
}

} // namespace
