#pragma once

#include "tests/game/GameFixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/ui/LayoutTags.h"

// The screens around the levels on a fresh progress store, read and pressed as a player does.
class ScreensFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        data = GameData::getInstance();
    }

    // The text of a label with tag among layout's children, or "<missing>".
    static std::string text(engine::Node* layout, int tag) {
        auto* label = layout ? dynamic_cast<engine::Text*>(layout->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<missing>";
    }
    // Taps the widget with tag among layout's children where it is on screen.
    void press(engine::Node* layout, int tag) {
        engine::Node* button = layout ? layout->getChildByTag(tag) : nullptr;
        ASSERT_NE(button, nullptr) << "no button " << tag;
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    // The game's assets with one file gone (name under w540, such as "publish/Page_win.json"): a
    // folder of links to every other asset, used as the resource root until the test ends.
    void hideAsset(const std::string& name) {
        namespace fs = std::filesystem;
        _hidden = fs::path(::testing::TempDir()) /
                  ("orchard-assets-" + std::to_string(getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_hidden);
        const fs::path real = fs::path(ORCHARD_ASSET_ROOT) / "w540";
        const fs::path gone = fs::path(name);
        for (const auto& entry : fs::directory_iterator(real)) {
            const fs::path target = _hidden / "w540" / entry.path().filename();
            fs::create_directories(target.parent_path());
            if (entry.path().filename() != *gone.begin()) {
                fs::create_symlink(entry.path(), target);
                continue;
            }
            fs::create_directories(target);
            for (const auto& inner : fs::directory_iterator(entry.path())) {
                if (inner.path().filename() != gone.filename()) {
                    fs::create_symlink(inner.path(), target / inner.path().filename());
                }
            }
        }
        engine::FileUtils::getInstance().setResourceRoot(_hidden.string());
    }
    void TearDown() override {
        if (!_hidden.empty()) {
            engine::FileUtils::getInstance().setResourceRoot(ORCHARD_ASSET_ROOT);
            std::filesystem::remove_all(_hidden);
        }
        GameFixture::TearDown();
    }

    GameData* data = nullptr;

private:
    std::filesystem::path _hidden;
};
