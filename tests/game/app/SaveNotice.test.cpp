#include "game/app/SaveNotice.h"

#include <filesystem>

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
