/*
 * Opens dialogs over a layer that counts touches, to check that a dialog holds back touches while
 * it is open and lets them through once it has closed. The fixture puts that layer on a scene of
 * its own, and each dialog is added to it with openIn. Closing is followed frame by frame, because
 * the dialog must outlive the button callback that asks for it.
 */
#include "tests/game/GameFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/ModalDialog.h"

namespace {

// A screen layer that counts the touches that reach it.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() { return engine::createAutoreleased<CountingLayer>(); }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        // Returning true claims the touch, so a count above 0 means that nothing in front took it
        // first.
        return true;
    }
    int touches = 0;
};

} // namespace

class ModalDialogTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
        screen = CountingLayer::create();
        // Without this the layer would get no touches at all, and the count of 0 under a dialog
        // would prove nothing.
        screen->setTouchEnabled(true);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
    }
    CountingLayer* screen = nullptr;
};

TEST_F(ModalDialogTest, ItDimsTheScreenCentresItsLayoutAndTakesEveryTouch) {
    ModalDialog* dialog = ModalDialog::create(LayoutTags::Exit::FILE);
    ASSERT_NE(dialog, nullptr);
    dialog->openIn(screen, 30, 4321);
    EXPECT_EQ(screen->getChildByTag(4321), dialog);

    engine::LayerColor* dim = nullptr;
    for (engine::Node* child : dialog->getChildren()) {
        dim = dim ? dim : dynamic_cast<engine::LayerColor*>(child);
    }
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getContentSize(), engine::Size(1080, 1920));
    // The layer runs from -270 to 810 across and from -480 to 1440 upwards, so it reaches well
    // past the origin on both axes.
    EXPECT_EQ(dim->getPosition(), engine::Vec2(-270, -480));
    EXPECT_EQ(dim->getOpacity(), 100);
    EXPECT_EQ(dialog->getLayout()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    tap(engine::Vec2(20, 20)); // well away from the dialog's buttons
    EXPECT_EQ(screen->touches, 0);
}

TEST_F(ModalDialogTest, AButtonClosesItOnTheNextFrameAndTheScreenTakesTouchesAgain) {
    ModalDialog* dialog = ModalDialog::create(LayoutTags::Exit::FILE);
    ASSERT_NE(dialog, nullptr);
    dialog->openIn(screen, 30);
    int pressed = 0;
    dialog->onButton(LayoutTags::Exit::CANCEL, [&pressed, dialog](engine::Ref*, int type) {
        // The callback is called for the other touch phases too. Without this test the start of
        // the touch would already count as a press and close the dialog.
        if (static_cast<engine::Widget::TouchEventType>(type) == engine::Widget::TouchEventType::Ended) {
            ++pressed;
            dialog->closeNextFrame();
        }
    });
    // Naming a tag that the layout lacks must be harmless, and the callback must not run.
    dialog->onButton(999999, [](engine::Ref*, int) { FAIL() << "no such button"; });
    seconds(0.5f); // the pop-in

    auto* cancel = dynamic_cast<engine::Node*>(dialog->getLayout()->getChildByTag(LayoutTags::Exit::CANCEL));
    ASSERT_NE(cancel, nullptr);
    const engine::Vec2 at = cancel->getParent()->convertToWorldSpace(cancel->getPosition());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Start and end are queued in separate frames instead of using tap, so that the frames after
    // the release can be counted exactly.
    dispatcher->queueTouch(engine::TouchPhase::Began, at);
    frames(1);
    dispatcher->queueTouch(engine::TouchPhase::Ended, at);
    frames(1);
    EXPECT_EQ(pressed, 1);
    // Still there in the frame of the touch; gone one frame later.
    frames(1);
    EXPECT_TRUE(screen->getChildren().empty());
    tap(engine::Vec2(20, 20));
    // Only the last tap counts: the press on the cancel button went to the dialog and never
    // reached the layer.
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(ModalDialogTest, AMissingLayoutMakesNoDialog) {
    // A layout that cannot be loaded gives null, so callers have to check the result before
    // openIn.
    EXPECT_EQ(ModalDialog::create("publish/Page_none.json"), nullptr);
}
