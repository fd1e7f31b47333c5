/*
 * Checks which face a button shows when it is bright, dim or pressed, and how that face is tinted
 * and stretched. The touch tests put the button in a running scene, queue a touch on the event
 * dispatcher and run one frame to have it handled; the others ask the button directly. Face files
 * are told apart by name, since the images all have the same size.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

using engine::Button;
using engine::Color3B;
using Phase = engine::Widget::TouchEventType;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writePng("on.png", 60, 60);
        folder.writePng("down.png", 60, 60);
        folder.writePng("off.png", 60, 60);
    }
    uitest::UiTestFolder folder;
};

TEST_F(ButtonTest, DimShowsTheDisabledFaceAndStillTakesTouches) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1 / 60.f);
    Button* music = Button::create("on.png", "down.png", "off.png");
    music->setPosition(100, 100);
    scene->addChild(music);
    int ended = 0;
    // Counts completed taps alone, so the Began phase leaves the number unchanged.
    music->addTouchEventListener(
        [&ended](engine::Ref*, Phase type) { ended += type == Phase::Ended ? 1 : 0; });

    EXPECT_EQ(music->getShownFace()->getFile(), "on.png");
    music->setBright(false);
    EXPECT_FALSE(music->isBright());
    EXPECT_EQ(music->getShownFace()->getFile(), "off.png");

    // A queued touch has no effect until mainLoop runs, so each phase gets a frame before its
    // result is checked.
    director->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, engine::Vec2(100, 100));
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(music->getShownFace()->getFile(), "off.png") << "dim wins over pressed";
    director->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, engine::Vec2(100, 100));
    director->mainLoop(1 / 60.f);
    // Dimming changes the look and does not disable the button: the tap still reaches the
    // listener.
    EXPECT_EQ(ended, 1) << "a dim switch can still be tapped to light it again";

    music->setBright(true);
    EXPECT_EQ(music->getShownFace()->getFile(), "on.png");
}

TEST_F(ButtonTest, PressedFaceWhileHeld) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1 / 60.f);
    Button* start = Button::create("on.png", "down.png");
    start->setPosition(100, 100);
    scene->addChild(start);
    director->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, engine::Vec2(100, 100));
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(start->getShownFace()->getFile(), "down.png");
    director->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, engine::Vec2(100, 100));
    director->mainLoop(1 / 60.f);
    // Letting go brings the normal face back, not just the next state change.
    EXPECT_EQ(start->getShownFace()->getFile(), "on.png");
}

// With no separate image to show, the same face is darkened by a half grey: 255 * 128 / 255 is
// 128, and 0 stays 0.
TEST_F(ButtonTest, WithoutADisabledImageDimGreysTheNormalFace) {
    Button* button = Button::create("on.png");
    button->setColor(Color3B{255, 0, 255});
    EXPECT_EQ(button->getShownFace()->getColor(), (Color3B{255, 0, 255}));
    button->setBright(false);
    EXPECT_EQ(button->getShownFace()->getFile(), "on.png");
    EXPECT_EQ(button->getShownFace()->getColor(), (Color3B{128, 0, 128})) << "grey multiplies the tint";
    button->setBright(true);
    // The original tint must come back exactly, so the grey may not be multiplied into the stored
    // colour.
    EXPECT_EQ(button->getShownFace()->getColor(), (Color3B{255, 0, 255}));
}

TEST_F(ButtonTest, FacesStretchToASetSize) {
    Button* button = Button::create("on.png", "", "off.png");
    EXPECT_EQ(button->getContentSize(), engine::Size(60, 60));
    button->setContentSize(engine::Size(120, 30));
    button->setBright(false);
    engine::Sprite* face = button->getShownFace();
    // The faces are 60 x 60, so 120 x 30 needs scales of 120 / 60 and 30 / 60. The size was set
    // while the normal face was showing, yet the disabled one must follow it too. Its position
    // (60, 15) is the centre of the new size.
    EXPECT_FLOAT_EQ(face->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(face->getScaleY(), 0.5f);
    EXPECT_EQ(face->getPosition(), engine::Vec2(60, 15));
}

} // namespace
