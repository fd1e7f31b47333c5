/*
 * Checks that a panel's colour fill and background image both cover its content size, fade with
 * its opacity and are drawn in the right order, using a renderer that records quads instead of
 * drawing them.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/RecordingRenderer.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

TEST(Layout, BackgroundFillAndImageFollowTheSizeAndTheOpacity) {
    uitest::UiTestFolder folder;
    folder.writePng("panel.png", 300, 200);
    engine::Layout* panel = engine::Layout::create();
    panel->setBackgroundImage("panel.png");
    EXPECT_EQ(panel->getContentSize(), engine::Size(300, 200)) << "with no size set, the image's";
    // A size set by hand replaces the image's own, and both quads must stretch to it.
    panel->setContentSize(engine::Size(400, 100));
    panel->setBackgroundColor(engine::Color4B{0, 0, 0, 100});
    panel->setOpacity(128);
    uitest::RecordingRenderer renderer;
    panel->visit(renderer, engine::AffineTransform::IDENTITY, 255);

    ASSERT_EQ(renderer.quads.size(), 2u);
    const auto& fill = renderer.quads[0];
    EXPECT_EQ(fill.texture, nullptr) << "the fill is drawn first, under the image";
    // 12800 / 255 gives 50 in whole numbers; the image has no alpha of its own, so it gets the
    // plain 128.
    EXPECT_EQ(fill.vertices[0].a, 100 * 128 / 255);
    const auto& image = renderer.quads[1];
    EXPECT_EQ(image.texture, renderer.texture());
    EXPECT_EQ(image.vertices[0].a, 128);
    for (const auto& quad : renderer.quads) {
        EXPECT_FLOAT_EQ(quad.vertices[2].x, 400);
        EXPECT_FLOAT_EQ(quad.vertices[2].y, 100);
    }

    renderer.quads.clear();
    // A missing file must also take away the old image, or its quad would still be recorded.
    panel->setBackgroundImage("gone.png");
    panel->clearBackgroundColor();
    panel->visit(renderer, engine::AffineTransform::IDENTITY, 255);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(folder.count("gone.png"), 1);
}

} // namespace
