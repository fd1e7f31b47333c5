#include "game/app/SaveNotice.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/scene/Label.h"
#include "game/data/GameData.h"

#include "tests/game/GameFixture.h"

namespace {

class SaveNoticeTest : public GameFixture {
protected:
    engine::Node* banner() const { return running() ? running()->getChildByTag(SaveNotice::TAG) : nullptr; }
};

TEST_F(SaveNoticeTest, AStoreThatCannotBeWrittenIsToldOnTheMenuOnceAndTheBannerGoes) {
    // A folder where the save file should be: the store refuses it and plays on in memory.
    std::filesystem::create_directories(savePath);
    launch();
    EXPECT_EQ(banner(), nullptr); // the progress is read after the menu has shown
    seconds(AppDelegate::SAVE_WARM_DELAY + 0.1f);
    ASSERT_NE(banner(), nullptr);
    ASSERT_EQ(banner()->getChildren().size(), 1u);
    const engine::Node* text = banner()->getChildren()[0];
    EXPECT_LE(text->getContentSize().width, banner()->getContentSize().width - 2 * SaveNotice::MARGIN);
    EXPECT_LE(text->getContentSize().height, banner()->getContentSize().height);
    EXPECT_EQ(messages.size(), 1u) << "the log names the file once, the screen says it once";
    seconds(SaveNotice::SHOWN_SECONDS + 1.0f);
    EXPECT_EQ(banner(), nullptr);
    seconds(2.0f);
    EXPECT_EQ(banner(), nullptr);
    std::filesystem::remove_all(savePath);
}

TEST_F(SaveNoticeTest, AStoreWithAFileShowsNoBanner) {
    launch();
    seconds(AppDelegate::SAVE_WARM_DELAY + 0.5f);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_TRUE(messages.empty());
}

} // namespace

namespace {

class SaveTroubleTest : public GameFixture {
protected:
    std::string bannerText() const {
        engine::Node* banner = running() ? running()->getChildByTag(SaveNotice::TAG) : nullptr;
        if (!banner || banner->getChildren().empty()) {
            return "<none>";
        }
        const auto* label = dynamic_cast<const engine::Label*>(banner->getChildren()[0]);
        return label ? label->getString() : "<none>";
    }
};

// A change that cannot be written during play is told on screen at once, with the real reason, and
// again for a later failure once the file had taken changes in between.
TEST_F(SaveTroubleTest, AChangeThatCannotBeWrittenIsToldOnScreenWithItsReason) {
    launch();
    seconds(AppDelegate::SAVE_WARM_DELAY + 0.1f);
    EXPECT_EQ(bannerText(), "<none>");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameData::getInstance()->saveAppleNum(1);
    frames(1);
    EXPECT_EQ(bannerText(),
              "Your last change could not be saved:\nanother program keeps the save file locked.");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    GameData::getInstance()->saveAppleNum(1);
    EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey("z_applenum"), 2)
        << "the waiting change kept";
}

// A damaged save file is told on the menu once the progress is read, and the progress it still held
// is the player's.
TEST_F(SaveTroubleTest, ADamagedSaveFileIsToldOnScreenAndWhatItHeldIsKept) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(savePath.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                      "INSERT INTO kv VALUES('z_applenum', 'int', 77);";
    for (int i = 0; i < 300; ++i) {
        sql += "INSERT INTO kv VALUES('a-key-long-enough-to-fill-the-index-" + std::to_string(i) +
               "', 'int', 1);";
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* root = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'",
                                 -1, &root, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
    const int indexPage = sqlite3_column_int(root, 0);
    sqlite3_finalize(root);
    sqlite3_close(db);
    {
        std::fstream file(savePath, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(indexPage - 1) * 4096);
        file.write(std::string(4096, '\0').data(), 4096);
    }
    launch();
    seconds(AppDelegate::SAVE_WARM_DELAY + 0.1f);
    EXPECT_EQ(bannerText(),
              "The save file was damaged and is kept aside.\nWhat it still held is saved anew.");
    GameData::getInstance()->readAll(); // as a first run of the game reads it
    EXPECT_EQ(GameData::getInstance()->getAppleNum(), 77);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(savePath).parent_path())) {
        if (entry.path().string().rfind(savePath + ".broken-", 0) == 0) {
            std::filesystem::remove(entry.path());
        }
    }
}

// Every banner text, the longest reason among them, stays inside the screen's width and the banner.
TEST_F(SaveTroubleTest, EveryBannerTextFitsTheScreen) {
    launch();
    for (const std::string& text :
         {std::string(SaveNotice::TEXT) + "\n(another program keeps the save file locked)",
          std::string("Your last change could not be saved:\nanother program keeps the save file locked."),
          std::string("The save file was damaged and is kept aside.\nWhat it still held is saved anew."),
          std::string("The level map cannot be shown:\na file of the game is missing or broken.")}) {
        SCOPED_TRACE(text);
        engine::Node* banner = SaveNotice::showText(running(), text);
        ASSERT_NE(banner, nullptr);
        const engine::Node* label = banner->getChildren()[0];
        EXPECT_LE(label->getContentSize().width * label->getScale(),
                  banner->getContentSize().width - 2 * SaveNotice::MARGIN + 0.01f);
        EXPECT_LE(label->getContentSize().height * label->getScale(),
                  banner->getContentSize().height + 0.01f);
    }
}

// A save file the game may read but not write still shows the player's own progress.
TEST_F(SaveTroubleTest, ASaveThatCanBeReadButNotWrittenShowsTheRealProgress) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not hold for root";
    }
    engine::KeyValueStore::getInstance().setIntegerForKey("z_applenum", 321);
    engine::KeyValueStore::getInstance().close();
    std::filesystem::permissions(savePath, std::filesystem::perms::owner_read);
    engine::KeyValueStore::getInstance().setPath(savePath);
    GameData::getInstance()->readAll();
    EXPECT_EQ(GameData::getInstance()->getAppleNum(), 321);
    EXPECT_TRUE(engine::KeyValueStore::getInstance().isInMemory());
    std::filesystem::permissions(savePath,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
