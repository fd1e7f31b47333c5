/*
 * Checks how SceneKit builds scenes and moves between them: a scene around one new layer, a fade
 * to the next scene, an overlay over a picture of the current one, and a dialog layout placed at
 * the centre. The game is launched before each test, because the change and overlay tests start
 * from the running scene and its first layer.
 */
#include "tests/game/GameFixture.h"

#include "engine/core/TransitionFade.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/SceneKit.h"

class SceneKitTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
    }
};

TEST_F(SceneKitTest, ASceneHoldsItsOneNewLayerAndNamesIt) {
    MenuLayer* alive = nullptr;
    engine::Scene* scene = SceneKit::sceneWith<MenuLayer>(&alive);
    ASSERT_NE(scene, nullptr);
    // The size is asserted first because front() needs a child to return.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren().front(), alive);
}

TEST_F(SceneKitTest, AChangeFadesThroughWhiteAndANullSceneChangesNothing) {
    engine::Scene* before = running();
    SceneKit::changeScene(nullptr, 0.5f);
    // A frame passes before the check, so a change that only takes effect on the next frame would
    // be seen.
    frames(1);
    EXPECT_EQ(running(), before);

    SceneKit::changeScene(SceneKit::sceneWith<MenuLayer>(), 0.5f);
    frames(1);
    // While the fade lasts, the running scene is the transition itself and not the new menu scene,
    // hence the cast.
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getColor(), engine::Color3B::WHITE);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
}

TEST_F(SceneKitTest, AnOverlayShowsThePictureOfTheSceneBelowTheRightWayUpUnderADarkening) {
    engine::Scene* overlay = SceneKit::overlayOver(running()->getChildren().front());
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getChildren().size(), 2u);
    // The order of the children matters: the picture comes first and the darkening last.
    engine::Node* pictureLayer = overlay->getChildren().front();
    ASSERT_EQ(pictureLayer->getChildren().size(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(pictureLayer->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getPosition(), engine::Vec2(270, 480));
    auto* dim = dynamic_cast<engine::LayerColor*>(overlay->getChildren().back());
    ASSERT_NE(dim, nullptr);
    // 100 of 255 is a veil of about 39 %, so the picture below still shows through.
    EXPECT_EQ(dim->getOpacity(), 100);
    EXPECT_EQ(dim->getContentSize(), engine::Size(540, 960));
}

TEST_F(SceneKitTest, ADialogLayoutIsCentredFromItsPlaceInTheFile) {
    engine::Widget* plain = engine::LayoutReader::load(LayoutTags::Exit::FILE);
    engine::Widget* centred = SceneKit::loadCentredLayout(LayoutTags::Exit::FILE);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The place in the file is kept as an offset from the centre of the 540 x 960 screen: a layout
    // saved at (0, 0) lands on (270, 480), one saved at (10, 0) on (280, 480).
    EXPECT_EQ(centred->getPosition(), plain->getPosition() + engine::Vec2(270, 480));
    EXPECT_EQ(SceneKit::loadCentredLayout("publish/Page_none.json"), nullptr);
}
