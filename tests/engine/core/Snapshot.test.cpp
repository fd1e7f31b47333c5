/*
 * Draws a scene of two coloured halves, captures it as a texture and shows that texture in a
 * sprite, reading pixels to tell which way up it is. The sprite sits in a second scene pushed over
 * the first, so the pixels read come from the picture. Without a renderer the capture gives null,
 * which a sprite accepts as an empty picture.
 */
#include "engine/core/Snapshot.h"

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using namespace rendertest;

class SnapshotTest : public RenderTest {};

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

TEST_F(SnapshotTest, PictureIsStoredUpsideDownAndShownFlipped) {
    openView();
    // Red fills y 480 to 960 and blue, left at the origin, y 0 to 480; y counts upwards here and
    // in the pixel checks.
    engine::LayerColor* top = engine::LayerColor::create(kRed, 540, 480);
    top->setPosition(0, 480);
    scene->addChild(top);
    scene->addChild(engine::LayerColor::create(kBlue, 540, 480));
    drawFrame();

    engine::Texture* picture = engine::Snapshot::capture(scene);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 540);
    EXPECT_EQ(picture->getHeight(), 960);

    engine::Scene* overlay = engine::Scene::create();
    Sprite* still = Sprite::createWithTexture(picture);
    still->setPosition(270, 480);
    overlay->addChild(still);
    engine::Director::getInstance()->pushScene(overlay);
    drawFrame();
    EXPECT_EQ(at(270, 900), kBlue); // as stored: bottom row first
    EXPECT_EQ(at(270, 60), kRed);

    still->setFlippedY(true);
    drawFrame();
    EXPECT_EQ(at(270, 900), kRed);
    EXPECT_EQ(at(270, 60), kBlue);
}

TEST_F(SnapshotTest, WithoutARendererThereIsNoPictureAndTheSpriteIsEmpty) {
    engine::Scene* plain = engine::Scene::create();
    engine::Texture* picture = engine::Snapshot::capture(plain);
    EXPECT_EQ(picture, nullptr);
    Sprite* still = Sprite::createWithTexture(picture);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getContentSize(), engine::Size());
}

} // namespace
