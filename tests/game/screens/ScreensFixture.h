#pragma once

#include "tests/game/GameFixture.h"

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

    GameData* data = nullptr;
};
