/*
 * Checks LoadingBar by the filled rectangle it reports and by the vertices it sends to a
 * RecordingRenderer. Both tests use a 200 x 20 image, so one percent is 2 units of width. The
 * rectangle follows the current percent and direction, so changing one needs no second call to the
 * other.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/engine/ui/RecordingRenderer.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

using engine::LoadingBar;
using engine::Rect;

TEST(LoadingBar, PercentIsClampedAndCutsTheWidthFromTheChosenSide) {
    uitest::UiTestFolder folder;
    folder.writePng("bar.png", 200, 20);
    struct Case {
        float percent;
        float shown;
        Rect left;
        Rect right;
    };
    // At 40 the width is 200 * 0.4 = 80: from the left it spans 0 to 80, from the right it starts
    // at 200 - 80 = 120. Percents outside 0 to 100 act like the nearer bound, and an empty right
    // fill sits at x = 200 with no width.
    const Case cases[] = {
        {-5, 0, Rect(0, 0, 0, 20), Rect(200, 0, 0, 20)},
        {0, 0, Rect(0, 0, 0, 20), Rect(200, 0, 0, 20)},
        {40, 40, Rect(0, 0, 80, 20), Rect(120, 0, 80, 20)},
        {100, 100, Rect(0, 0, 200, 20), Rect(0, 0, 200, 20)},
        {150, 100, Rect(0, 0, 200, 20), Rect(0, 0, 200, 20)},
    };
    LoadingBar* bar = LoadingBar::create("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setPercent(c.percent);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.shown);
        bar->setDirection(LoadingBar::Direction::Left);
        EXPECT_EQ(bar->getFilledRect(), c.left);
        bar->setDirection(LoadingBar::Direction::Right);
        EXPECT_EQ(bar->getFilledRect(), c.right);
    }
}

TEST(LoadingBar, DrawsOnlyTheFilledPartOfItsImage) {
    uitest::UiTestFolder folder;
    folder.writePng("bar.png", 200, 20);
    LoadingBar* bar = LoadingBar::create("bar.png", 40);
    bar->setDirection(LoadingBar::Direction::Right);
    bar->setAnchorPoint(engine::Vec2(0, 0));
    bar->setPosition(100, 50);
    uitest::RecordingRenderer renderer;
    bar->visit(renderer, engine::AffineTransform::IDENTITY, 255);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& quad = renderer.quads[0];
    EXPECT_EQ(quad.texture, renderer.texture());
    ASSERT_EQ(quad.vertices.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::Vertex& v : quad.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        // The right 40 % of the image, upright: the quad's bottom edge shows the image's bottom row.
        EXPECT_FLOAT_EQ(v.u, v.x < 250 ? 0.6f : 1.0f);
        EXPECT_FLOAT_EQ(v.v, v.y < 60 ? 1.0f : 0.0f);
    }
    // The whole bar spans x 100 to 300, so its right 80 units start at 300 - 80 = 220; the height
    // stays 20, from 50 to 70.
    EXPECT_FLOAT_EQ(minX, 220);
    EXPECT_FLOAT_EQ(maxX, 300);
    EXPECT_FLOAT_EQ(minY, 50);
    EXPECT_FLOAT_EQ(maxY, 70);

    // Emptied so that the next check sees only the second visit, where a bar at 0 must draw no
    // quad at all.
    renderer.quads.clear();
    bar->setPercent(0);
    bar->visit(renderer, engine::AffineTransform::IDENTITY, 255);
    EXPECT_TRUE(renderer.quads.empty());
}

} // namespace
