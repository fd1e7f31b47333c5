/*
 * Drives touches through the Director and checks which widget takes them and which phases its
 * listeners hear. The fixture builds a running scene with a touch layer at the back and a panel
 * holding one button in front, so a test can look for a touch in heard or in the layer's began
 * count. The dispatcher only queues touches and a mainLoop call delivers them, which is why the
 * touch helper runs a frame for each phase.
 */
#include "engine/ui/Widget.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

using engine::Button;
using engine::Director;
using engine::TouchPhase;
using engine::Vec2;
using Phase = engine::Widget::TouchEventType;

// A full-screen touch layer behind the widgets: it hears what no widget took.
class BehindLayer : public engine::Layer {
public:
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class WidgetTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1 / 60.f);
        behind = new BehindLayer();
        ASSERT_TRUE(behind->init());
        // Hands the reference from new to the autorelease pool. The scene's own reference keeps
        // the layer alive from addChild on, so no frame may run between the two.
        behind->autorelease();
        behind->setTouchEnabled(true);
        // Added before the panel, so at equal z-order the panel and its button are in front.
        scene->addChild(behind);
        panel = engine::Layout::create();
        scene->addChild(panel);
        button = makeButton(270, 480);
        panel->addChild(button);
    }

    // 100 x 50 centred on (x, y); records every phase it hears.
    Button* makeButton(float x, float y) {
        Button* b = Button::create();
        b->setContentSize(engine::Size(100, 50));
        b->setPosition(x, y);
        // Attached before the listeners a test adds, so it hears each phase first. It holds plain
        // pointers and doesn't keep the button alive.
        b->addTouchEventListener([this, b](engine::Ref* sender, Phase type) {
            EXPECT_EQ(sender, b);
            heard.push_back({b, type});
        });
        return b;
    }

    void touch(TouchPhase phase, Vec2 at) {
        Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
        Director::getInstance()->mainLoop(1 / 60.f);
    }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    // Compares addresses without following them, so entries of a button that is already gone may
    // stay in the list.
    std::vector<Phase> phasesOf(Button* b) const {
        std::vector<Phase> phases;
        for (const auto& entry : heard) {
            if (entry.first == b) {
                phases.push_back(entry.second);
            }
        }
        return phases;
    }

    uitest::UiTestFolder folder;
    engine::Scene* scene = nullptr;
    BehindLayer* behind = nullptr;
    engine::Layout* panel = nullptr;
    Button* button = nullptr;
    std::vector<std::pair<Button*, Phase>> heard;
};

TEST_F(WidgetTouchTest, ReleaseInsideEndsAndEveryListenerHearsEachPhaseInOrder) {
    // The fixture's own listener counts as the first, so the two added here note 2 and 3.
    std::vector<int> order;
    button->addTouchEventListener([&order](engine::Ref*, Phase type) {
        if (type == Phase::Began) {
            order.push_back(2);
        }
    });
    button->addTouchEventListener([&order](engine::Ref*, Phase type) {
        if (type == Phase::Began) {
            order.push_back(3);
        }
    });
    // The button covers x 220 to 320 and y 455 to 505, so all three points lie inside, the last
    // just within the corner.
    touch(TouchPhase::Began, Vec2(230, 460));
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Moved, Vec2(300, 500));
    touch(TouchPhase::Ended, Vec2(319, 504));
    EXPECT_EQ(phasesOf(button), (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(behind->began, 0) << "the button swallows the touch it takes";
}

TEST_F(WidgetTouchTest, ReleaseOutsideCancels) {
    touch(TouchPhase::Began, Vec2(270, 480));
    // y 600 is beyond the button's edge at 505. Moves out there are still heard, and the release
    // point decides between Ended and Cancelled.
    touch(TouchPhase::Moved, Vec2(270, 600));
    EXPECT_FALSE(button->isHighlighted()) << "dragged off, the button no longer looks pressed";
    touch(TouchPhase::Moved, Vec2(270, 700));
    touch(TouchPhase::Ended, Vec2(270, 700));
    EXPECT_EQ(phasesOf(button),
              (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Moved, Phase::Cancelled}));
}

TEST_F(WidgetTouchTest, RefusedTouchesPassToWhatIsBehind) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        Vec2 at;
    };
    // The right edge is at 320, so x = 330 misses. The other cases tap the centre and change one
    // flag; with a hidden parent the button's own flag stays true.
    const Case cases[] = {
        {"outside its rectangle", [] {}, Vec2(330, 480)},
        {"hidden", [this] { button->setVisible(false); }, Vec2(270, 480)},
        {"inside a hidden parent", [this] { panel->setVisible(false); }, Vec2(270, 480)},
        {"untouchable", [this] { button->setTouchEnabled(false); }, Vec2(270, 480)},
        {"disabled", [this] { button->setEnabled(false); }, Vec2(270, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        behind->began = 0;
        // Everything is set back first, since the cases share one button and panel and each must
        // differ in a single thing.
        button->setVisible(true);
        panel->setVisible(true);
        button->setTouchEnabled(true);
        button->setEnabled(true);
        c.setup();
        tap(c.at);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(behind->began, 1);
    }
}

TEST_F(WidgetTouchTest, WidgetsOfASceneUnderAnOverlayTakeNoTouchUntilItIsBack) {
    Director::getInstance()->pushScene(engine::Scene::create());
    Director::getInstance()->mainLoop(1 / 60.f);
    tap(Vec2(270, 480));
    EXPECT_TRUE(heard.empty());

    Director::getInstance()->popScene();
    Director::getInstance()->mainLoop(1 / 60.f);
    tap(Vec2(270, 480));
    EXPECT_EQ(phasesOf(button), (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

TEST_F(WidgetTouchTest, FrontMostWidgetTakesAnOverlappingTouch) {
    // Covers x 240 to 340, so x = 280 lies in both buttons; at equal z-order the one added later
    // is in front.
    Button* later = makeButton(290, 480);
    panel->addChild(later);
    tap(Vec2(280, 480));
    EXPECT_TRUE(phasesOf(button).empty());
    EXPECT_EQ(phasesOf(later).size(), 2u);

    heard.clear();
    button->setLocalZOrder(1);
    tap(Vec2(280, 480));
    EXPECT_EQ(phasesOf(button).size(), 2u) << "a higher z-order is in front";
    EXPECT_TRUE(phasesOf(later).empty());
}

TEST_F(WidgetTouchTest, ButtonMayRemoveItselfFromItsOwnListener) {
    // The removal happens while the Ended phase is still being delivered, so dispatch must cope
    // with the button leaving its parent midway.
    button->addTouchEventListener([this](engine::Ref*, Phase type) {
        if (type == Phase::Ended) {
            button->removeFromParent();
        }
    });
    tap(Vec2(270, 480));
    button = nullptr; // gone with its parent's reference
    heard.clear();
    tap(Vec2(270, 480));
    EXPECT_TRUE(heard.empty());
    // The button took the first tap, so this count comes from the second, which now falls through
    // to the layer.
    EXPECT_EQ(behind->began, 1);
}

} // namespace
