#pragma once

#include "tests/game/board/BoardPictureFixture.h"

#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/ui/LayoutTags.h"
#include "game/screens/FailView.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/Total.h"

// Hand-drawn boards in the launched game, so that the level's end can push its overlays, with the
// means to read and press the end panels as a player does.
class LevelEndFixture : public BoardPictureFixture {
protected:
    void SetUp() override {
        BoardPictureFixture::SetUp();
        launch();
    }

    enum class End { None, Won, MoreMoves, Failed };
    // The latest screen of the level's end in the overlay on screen, and which it is.
    engine::Node* endNode() const {
        engine::Node* found = nullptr;
        engine::Scene* top = running();
        for (engine::Node* child : top ? top->getChildren() : std::vector<engine::Node*>{}) {
            if (dynamic_cast<Total*>(child) || ShopBuyView::isMoreMovesOffer(child) ||
                dynamic_cast<FailView*>(child)) {
                found = child;
            }
        }
        return found;
    }
    End endShown() const {
        engine::Node* node = endNode();
        if (dynamic_cast<Total*>(node)) {
            return End::Won;
        }
        if (ShopBuyView::isMoreMovesOffer(node)) {
            return End::MoreMoves;
        }
        return dynamic_cast<FailView*>(node) ? End::Failed : End::None;
    }

    // Taps the button with tag among the children of a layout that node holds, at its place on screen.
    void press(engine::Node* holder, int tag) {
        for (engine::Node* layout : holder->getChildren()) {
            if (engine::Node* button = layout->getChildByTag(tag)) {
                tap(layout->convertToWorldSpace(button->getPosition()));
                return;
            }
        }
        ADD_FAILURE() << "no button " << tag;
    }

    // Gives the drawn board the head-up display of a normal level, which the grants redraw.
    void addPanel() {
        engine::Widget* layout = engine::LayoutReader::load(LayoutTags::GamePanel::FILE);
        ASSERT_NE(layout, nullptr);
        run->rootLayout = layout;
        run->addChild(layout, 2);
    }

    // Meets every goal of the drawn board's level.
    void meetGoals() {
        for (int i = 0; i < run->board().taskCount; ++i) {
            run->board().iconTypeNum[i] = run->board().taskList[i][1];
        }
    }

    // Frames until pred holds; false when it does not within limit frames.
    template <class Pred> bool until(Pred pred, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) {
                return true;
            }
            frames(1);
        }
        return pred();
    }
};
