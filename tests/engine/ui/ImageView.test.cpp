/*
 * Checks that dimming an image view darkens and fades the sprite inside it, and that brightening
 * undoes both exactly.
 */
#include "engine/ui/ImageView.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

TEST(ImageViewTest, DimPictureIsShadedAndFadedAndBrightRestoresIt) {
    engine::Director::getInstance()->reset();
    engine::ImageView* view = engine::ImageView::create();
    ASSERT_NE(view, nullptr);
    // The view draws through a child sprite, so shade and opacity are read there and not from the
    // view itself.
    auto* picture = dynamic_cast<engine::Sprite*>(view->getChildren().front());
    ASSERT_NE(picture, nullptr);

    view->setBright(false);
    EXPECT_LT(picture->getColor().r, 255);
    EXPECT_LT(picture->getOpacity(), 255);
    view->setBright(true);
    EXPECT_EQ(picture->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(picture->getOpacity(), 255);
    engine::Director::getInstance()->reset(); // drains the pool that holds the view
}
