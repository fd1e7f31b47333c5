/*
 * Draws small scenes with the software renderer and reads the pixels back to check them. The tests
 * follow one path: open a headless view, add nodes to the running scene, draw a frame, then
 * compare pixels at design points or frame pixels. The first group covers geometry, colour and
 * edges: anchors, rotation, mirroring, opacity, blending, letterboxing, seams and smoothing. The
 * second covers the work the renderer saves: skipped frames, partial redraws, textures let go,
 * pictures out of sight and loading ahead. Opening a view replaces the view and scene that the
 * fixture points at, so nodes and renderer settings have to follow it.
 */
#include "engine/render/SdlRenderer.h"

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <vector>

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using namespace rendertest;

class SdlRendererTest : public RenderTest {};

// The four quadrant colours show that the picture is in place and the right way up, while four
// probes just outside its sides show that it is no larger than 40 x 20. The probes stay 2 units
// away from the edges, so rounding at an edge cannot decide the result.
TEST_F(SdlRendererTest, AnchorPointSitsAtThePosition) {
    openView();
    struct Case {
        Vec2 anchor;
        Vec2 bottomLeft; // where the 40 x 20 picture's corner lands for a position of (100, 100)
    };
    // The expected corner is the position minus the anchor times the size: an anchor of (0.5, 0.5)
    // gives 100 - 20 = 80 and 100 - 10 = 90, and (1, 1) gives 60 and 80.
    for (const Case& c : {Case{{0, 0}, {100, 100}}, Case{{0.5f, 0.5f}, {80, 90}}, Case{{1, 1}, {60, 80}}}) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
        // Without this the sprite of the previous case would still be drawn and could colour the
        // points expected to be black.
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        drawFrame();
        const float x = c.bottomLeft.x;
        const float y = c.bottomLeft.y;
        // Design y grows upwards while the image's rows run downwards, so the picture's first rows
        // are found near y + 18, not near y + 2.
        EXPECT_EQ(at(x + 2, y + 18), kTopLeft);
        EXPECT_EQ(at(x + 38, y + 18), kTopRight);
        EXPECT_EQ(at(x + 2, y + 2), kBottomLeft);
        EXPECT_EQ(at(x + 38, y + 2), kBottomRight);
        EXPECT_EQ(at(x - 2, y + 10), kBlack);
        EXPECT_EQ(at(x + 42, y + 10), kBlack);
        EXPECT_EQ(at(x + 20, y - 2), kBlack);
        EXPECT_EQ(at(x + 20, y + 22), kBlack);
    }
}

TEST_F(SdlRendererTest, PositiveRotationTurnsClockwise) {
    openView();
    // A quarter turn clockwise takes the picture's top edge to the right and its left edge to the top.
    Sprite* sprite = Sprite::create("quad.png");
    sprite->setPosition(270, 480);
    sprite->setRotation(90);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_EQ(at(275, 490), kTopLeft);
    EXPECT_EQ(at(275, 470), kTopRight);
    EXPECT_EQ(at(265, 490), kBottomLeft);
    EXPECT_EQ(at(265, 470), kBottomRight);
    // This point is 15 units right of the centre: outside the turned picture, which reaches 10
    // units that way, but inside an unturned one, which reaches 20. A rotation that was ignored
    // would show here.
    EXPECT_EQ(at(285, 480), kBlack); // 40 wide became 20 tall

    // Every angle: the centre of each quadrant turns about the anchor, y up, clockwise.
    struct Quadrant {
        float x, y;
        Color4B colour;
    };
    const Quadrant quadrants[] = {
        {-10, 5, kTopLeft}, {10, 5, kTopRight}, {-10, -5, kBottomLeft}, {10, -5, kBottomRight}};
    // The angles include a negative one and one past a full turn: -90 has to look like 270, and
    // 405 like 45.
    for (float degrees : {30.0f, 90.0f, 180.0f, 270.0f, -90.0f, 405.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        // The same sprite is reused, and the expected points are worked out from this angle alone,
        // so a rotation that added to the previous one would fail.
        sprite->setRotation(degrees);
        drawFrame();
        const float radians = degrees * 3.14159265f / 180.0f;
        for (const Quadrant& q : quadrants) {
            // For 30 degrees the top left quadrant's centre (-10, 5) goes to x = -8.66 + 2.5 =
            // -6.16 and y = 5 + 4.33 = 9.33, so red is expected at about (263.8, 489.3).
            const float x = q.x * std::cos(radians) + q.y * std::sin(radians);
            const float y = -q.x * std::sin(radians) + q.y * std::cos(radians);
            EXPECT_EQ(at(270 + x, 480 + y), q.colour) << "quadrant " << q.x << ", " << q.y;
        }
    }
}

TEST_F(SdlRendererTest, ScaleAndFlipMirrorThePicture) {
    openView();
    struct Case {
        bool flipX, flipY;
        float scaleX, scaleY;
        Color4B topLeft, bottomRight;
    };
    // Each row names the colours expected in two opposite corners, which is enough to tell the
    // mirrorings apart. A horizontal scale of -1 must give the same corners as a horizontal flip,
    // and the 2 x 3 row checks size with no mirroring.
    const Case cases[] = {
        {false, false, 1, 1, kTopLeft, kBottomRight},  {true, false, 1, 1, kTopRight, kBottomLeft},
        {false, true, 1, 1, kBottomLeft, kTopRight},   {true, true, 1, 1, kBottomRight, kTopLeft},
        {false, false, -1, 1, kTopRight, kBottomLeft}, {false, false, 2, 3, kTopLeft, kBottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flip " << c.flipX << c.flipY << " scale " << c.scaleX << " x " << c.scaleY);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setPosition(270, 480);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setScale(c.scaleX, c.scaleY);
        scene->addChild(sprite);
        drawFrame();
        // Half extents of the drawn picture around its position. The absolute value is needed
        // because a negative scale mirrors the picture without moving its edges. For 2 x 3 they
        // are 40 and 30, so the top left probe is at (232, 508).
        const float hx = 20 * std::abs(c.scaleX);
        const float hy = 10 * std::abs(c.scaleY);
        EXPECT_EQ(at(270 - hx + 2, 480 + hy - 2), c.topLeft);
        EXPECT_EQ(at(270 + hx - 2, 480 - hy + 2), c.bottomRight);
        // Two units past the right edge, so a picture drawn too wide is caught as well as one
        // drawn too small.
        EXPECT_EQ(at(270 + hx + 2, 480), kBlack);
    }
}

TEST_F(SdlRendererTest, OpacityCascadesThroughParentsAndTintMultiplies) {
    openView();
    engine::Node* dialog = engine::Node::create();
    // Half opacity is set on the parent only, so whatever dimming the plain child shows has come
    // down through the tree.
    dialog->setOpacity(128);
    scene->addChild(dialog);
    Sprite* plain = Sprite::create("white.png");
    plain->setPosition(100, 100);
    Sprite* faded = Sprite::create("white.png");
    faded->setPosition(200, 100);
    faded->setOpacity(128);
    Sprite* tinted = Sprite::create("white.png");
    tinted->setPosition(300, 100);
    tinted->setColor(engine::Color3B{255, 0, 0});
    dialog->addChild(plain);
    dialog->addChild(faded);
    dialog->addChild(tinted);
    drawFrame();
    // Over black, white at opacity 128 gives 128. The faded child multiplies both opacities, 128 *
    // 128 / 255, about 64, and the tinted one keeps red alone. The comparison allows 3 steps per
    // channel for rounding in the blend.
    EXPECT_TRUE(near(at(100, 100), Color4B{128, 128, 128, 255})) << int(at(100, 100).r);
    EXPECT_TRUE(near(at(200, 100), Color4B{64, 64, 64, 255})) << int(at(200, 100).r);
    EXPECT_TRUE(near(at(300, 100), Color4B{128, 0, 0, 255})) << int(at(300, 100).r);

    dialog->setOpacity(0);
    drawFrame();
    EXPECT_EQ(at(100, 100), kBlack);
}

TEST_F(SdlRendererTest, AdditiveBlendingAddsToWhatIsBelow) {
    openView();
    // Added first, so it lies beneath both sprites and gives the blend a colour other than black
    // to add to.
    scene->addChild(engine::LayerColor::create(Color4B{0, 100, 0, 255}));
    Sprite* normal = Sprite::create("white.png");
    normal->setPosition(100, 100);
    normal->setColor(engine::Color3B{100, 0, 0});
    Sprite* additive = Sprite::create("white.png");
    additive->setPosition(200, 100);
    additive->setColor(engine::Color3B{100, 0, 0});
    additive->setBlendMode(engine::BlendMode::Additive);
    scene->addChild(normal);
    scene->addChild(additive);
    drawFrame();
    // Both sprites are white tinted to (100, 0, 0). The normal one is opaque and replaces the
    // green; the additive one is summed with it, (100, 0, 0) + (0, 100, 0) = (100, 100, 0).
    EXPECT_TRUE(near(at(100, 100), Color4B{100, 0, 0, 255}));
    EXPECT_TRUE(near(at(200, 100), Color4B{100, 100, 0, 255}));
}

TEST_F(SdlRendererTest, LetterboxCentresTheDesignAreaAndMapsPixelsBack) {
    openView(1080, 1000);
    engine::Director* director = engine::Director::getInstance();
    // 1000 / 960 is the tighter fit: the design area is 562.5 pixels wide, centred.
    EXPECT_FLOAT_EQ(director->getFitScale(), 1000.0f / 960.0f);
    // Half of the width left over is 258.75 pixels a side. The pixel probes below rest on this:
    // column 262 is inside the design area and column 255 is in the margin.
    EXPECT_FLOAT_EQ(director->getLetterboxOffset().x, (1080.0f - 562.5f) / 2);
    scene->addChild(engine::LayerColor::create(Color4B{0, 0, 255, 255}));
    Sprite* marker = Sprite::create("white.png");
    marker->setPosition(50, 900);
    scene->addChild(marker);
    drawFrame();

    EXPECT_EQ(view->getPixel(100, 500), kBlack);  // left margin
    EXPECT_EQ(view->getPixel(1075, 500), kBlack); // right margin
    EXPECT_EQ(view->getPixel(540, 500), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(view->getPixel(262, 2), (Color4B{0, 0, 255, 255})); // just inside the left edge
    EXPECT_EQ(view->getPixel(255, 2), kBlack);

    // The marker is where the design point says, and a touch on that pixel lands back on it.
    const int px = static_cast<int>(258.75f + 50 * 1000.0f / 960.0f);
    // Frame y grows downwards, so the design height is taken from the bottom: 1000 - 937.5 = 62.5,
    // cut to row 62. The column is 258.75 + 52.08 = 310.83, cut to 310.
    const int py = static_cast<int>(1000 - 900 * 1000.0f / 960.0f);
    EXPECT_EQ(view->getPixel(px, py), Color4B::WHITE);
    const Vec2 touched = director->convertFrameToDesign(Vec2(static_cast<float>(px), static_cast<float>(py)));
    // Cutting to whole pixels loses up to a pixel, which is just under one design unit at this
    // scale; that is why the way back is only held to 1 unit.
    EXPECT_NEAR(touched.x, 50, 1.0f);
    EXPECT_NEAR(touched.y, 900, 1.0f);
    const Vec2 centre = director->convertFrameToDesign(Vec2(540, 500));
    EXPECT_NEAR(centre.x, 270, 0.01f);
    EXPECT_NEAR(centre.y, 480, 0.01f);
    // A touch in a margin is outside the design area.
    EXPECT_LT(director->convertFrameToDesign(Vec2(100, 500)).x, 0);
}

TEST_F(SdlRendererTest, TilesSideBySideLeaveNoSeamAtAnySize) {
    // A row and a column of 58-unit tiles edge to edge; scaled, their edges fall between pixels. Tiles
    // turned by quarter turns (the board's outline strips) meet as closely.
    writeImage("tile.png", 58, 58, [](int, int) { return engine::Color4B::WHITE; });
    // The first size has a scale of exactly 1; the others give 1.033, 0.8, 0.733 and 1.25, so a
    // 58-unit tile becomes for example 46.4 or 72.5 pixels and its edges land at a different
    // fraction of a pixel from tile to tile.
    for (const engine::Size frame : {engine::Size{540, 960}, engine::Size{600, 992}, engine::Size{1366, 768},
                                     engine::Size{396, 704}, engine::Size{1920, 1200}})
        for (const float degrees : {0.0f, 90.0f, 180.0f, -90.0f}) {
            SCOPED_TRACE(testing::Message()
                         << frame.width << " x " << frame.height << ", turned " << degrees);
            // Each combination starts from a fresh director, so no view or sprite of the previous
            // size is left when the next view opens.
            engine::Director::getInstance()->reset();
            openView(static_cast<int>(frame.width), static_cast<int>(frame.height));
            for (int i = 0; i < 9; ++i) {
                engine::Sprite* across = engine::Sprite::create("tile.png");
                const float step = 58.0f * static_cast<float>(i);
                // Tile i covers 9.5 + 58 * i to 9.5 + 58 * (i + 1), with 29 as half a tile to
                // reach its centre. Nine tiles end at 531.5, inside the 540-unit width. A square
                // tile covers the same area after a quarter turn, so the layout holds for each
                // angle.
                across->setPosition(9.5f + step + 29, 300.25f);
                across->setRotation(degrees);
                scene->addChild(across);
                engine::Sprite* down = engine::Sprite::create("tile.png");
                // The column starts at 400.7, above the row, whose top is at 329.25. They never
                // overlap, so neither can hide a gap in the other.
                down->setPosition(241.3f, 400.7f + step + 29);
                down->setRotation(degrees);
                scene->addChild(down);
            }
            drawFrame();
            auto* director = engine::Director::getInstance();
            const engine::Vec2 rowStart = director->convertDesignToFrame(engine::Vec2(9.5f, 300.25f));
            const engine::Vec2 rowEnd = director->convertDesignToFrame(engine::Vec2(9.5f + 58 * 9, 300.25f));
            int seams = 0;
            // Two pixels are left out at each end, where the outermost edges may cover a pixel
            // only in part. What remains should be white throughout.
            for (int x = static_cast<int>(rowStart.x) + 2; x < static_cast<int>(rowEnd.x) - 2; ++x) {
                // The background is black, so a pixel that is not pure white counts as a seam,
                // even when it is only slightly darkened by two edges that both cover it in part.
                seams += !(view->getPixel(x, static_cast<int>(rowStart.y)) == engine::Color4B::WHITE);
            }
            const engine::Vec2 columnBottom = director->convertDesignToFrame(engine::Vec2(241.3f, 400.7f));
            const engine::Vec2 columnTop =
                director->convertDesignToFrame(engine::Vec2(241.3f, 400.7f + 58 * 9));
            // Frame rows count downwards, so the loop runs from the column's top, which has the
            // smaller y. With the ends swapped it would run zero times and the test would pass
            // without looking at anything.
            for (int y = static_cast<int>(columnTop.y) + 2; y < static_cast<int>(columnBottom.y) - 2; ++y) {
                seams += !(view->getPixel(static_cast<int>(columnTop.x), y) == engine::Color4B::WHITE);
            }
            EXPECT_EQ(seams, 0) << "pixels between tiles that show what is beneath";
        }
}

TEST_F(SdlRendererTest, ATurnedPictureHasSmoothEdgesAtEverySize) {
    // An opaque white square turned off the pixel grid, on black: along its edges the pixels it
    // partly covers are shades between, as a smoothly drawn picture's are, not only black or white.
    for (const engine::Size frame :
         {engine::Size{540, 960}, engine::Size{600, 992}, engine::Size{1366, 768}}) {
        for (const float degrees : {30.0f, 45.0f, -60.0f}) {
            SCOPED_TRACE(testing::Message()
                         << frame.width << " x " << frame.height << ", " << degrees << " degrees");
            engine::Director::getInstance()->reset();
            openView(static_cast<int>(frame.width), static_cast<int>(frame.height));
            Sprite* square = Sprite::create("white.png");
            square->setPosition(270.3f, 480.6f);
            square->setScale(3);
            square->setRotation(degrees);
            scene->addChild(square);
            drawFrame();
            auto* director = engine::Director::getInstance();
            const Vec2 centre = director->convertDesignToFrame(Vec2(270.3f, 480.6f));
            // A point 60 units right of the centre. The square has sides of 60 and reaches at most
            // 42.4 units from its centre at a corner, so this point is background at every angle.
            const Vec2 far = director->convertDesignToFrame(Vec2(270.3f + 60, 480.6f));
            int between = 0;
            int rows = 0;
            // Eleven rows, from -20 to 20 in steps of 4. At the smallest scale, 0.8, the square
            // still reaches at least 24 pixels from its centre in every direction, so each row
            // starts inside it and crosses its outline once on the way right.
            for (int dy = -20; dy <= 20; dy += 4) {
                const int y = static_cast<int>(centre.y) + dy;
                int shades = 0;
                for (int x = static_cast<int>(centre.x); x < static_cast<int>(far.x); ++x) {
                    // White on black has equal channels, so red alone gives the shade. Values
                    // within 16 of either end count as plain black or white, so a barely tinted
                    // pixel is not taken for smoothing.
                    const int grey = view->getPixel(x, y).r;
                    shades += grey > 16 && grey < 240;
                }
                between += shades;
                rows += shades > 0;
                EXPECT_EQ(view->getPixel(static_cast<int>(far.x), y), kBlack);
            }
            EXPECT_EQ(view->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), Color4B::WHITE);
            EXPECT_EQ(rows, 11) << "rows across the right-hand edge with a shade between black and white";
            // A limit on the total, 33 shaded pixels over 11 rows, and not on each row: a shallow
            // crossing may take more pixels in one row if others take fewer.
            EXPECT_LE(between, 11 * 3) << "the edge is soft over a pixel or two, not blurred";
        }
    }
}

TEST_F(SdlRendererTest, PicturesTurningFromFrameToFrameHoldNoMoreTexturesThanOnTheirFirstFrame) {
    // Three squares turning (sparks of a burst) and one turned still, drawn whole on every frame.
    openView();
    std::vector<Sprite*> turning;
    for (int i = 0; i < 3; ++i) {
        Sprite* square = Sprite::create("white.png");
        // The centres are 120 units apart and a square of side 80 reaches 56.6 at its corners, so
        // the squares never overlap at any angle.
        square->setPosition(100 + 120 * static_cast<float>(i), 480);
        square->setScale(4);
        scene->addChild(square);
        turning.push_back(square);
    }
    Sprite* still = Sprite::create("white.png");
    still->setPosition(270, 700);
    still->setScale(2);
    still->setRotation(30);
    scene->addChild(still);
    auto* renderer = static_cast<engine::SdlRenderer*>(view->getRenderer());
    std::size_t first = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < turning.size(); ++i) {
            // The angle moves on by 7 degrees a frame. On the first frame the squares already
            // stand at 1, 21 and 41 degrees, so the amount recorded then includes whatever turned
            // pictures need.
            turning[i]->setRotation(7.0f * static_cast<float>(frame) + 20 * static_cast<float>(i) + 1);
        }
        drawFrame();
        if (frame == 0) {
            first = renderer->getTextureBytes();
        }
    }
    // Equality after 120 frames rules out a texture kept for each angle, which would pile up, and
    // also any loss of what the first frame needed.
    EXPECT_EQ(renderer->getTextureBytes(), first);
    EXPECT_EQ(at(220, 480), Color4B::WHITE);
    EXPECT_EQ(at(270, 700), Color4B::WHITE);

    // Once they are gone, what only they showed is let go within a few frames.
    for (Sprite* square : turning) {
        square->removeFromParent();
    }
    still->removeFromParent();
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame();
    }
    const std::size_t left = renderer->getTextureBytes();
    EXPECT_LT(left, first);
}

TEST_F(SdlRendererTest, SpriteOutlivesItsViewAndDrawsInTheNextOne) {
    openView();
    Sprite* sprite = Sprite::create("quad.png");
    // The test holds a reference of its own across the reset, given back by the release at the
    // end.
    sprite->retain();
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    drawFrame();
    // Has to hold first: it shows that the sprite was really drawn with the first view's texture,
    // so the later check is about replacing that texture and not about a first load.
    ASSERT_EQ(at(262, 488), kTopLeft);

    engine::Director::getInstance()->reset(); // the view and its textures go; the sprite stays
    sprite->removeFromParent();
    openView();
    // The scene here is the new one, since opening the view has replaced the fixture's pointer.
    scene->addChild(sprite);
    drawFrame();
    EXPECT_EQ(at(262, 488), kTopLeft);
    sprite->release();
}

} // namespace

namespace {

// Gives the tests the concrete renderer, for the counters, redraw areas and texture cache that
// they check beside the pixels.
class UnchangedFramesTest : public rendertest::RenderTest {
protected:
    // Looked up on each call because every opened view brings its own renderer. It must not be
    // called before a view is open, as the view pointer starts out null, and the unchecked cast
    // relies on the headless view using this type of renderer.
    engine::SdlRenderer* renderer() { return static_cast<engine::SdlRenderer*>(view->getRenderer()); }
};

TEST_F(UnchangedFramesTest, AFrameLikeTheLastIsNotDrawnAndAnyChangeIsDrawnRight) {
    openView();
    writeImage("other.png", 40, 20, [](int, int) { return engine::Color4B::WHITE; });
    engine::Sprite* sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // The setting belongs to the renderer of the view just opened, so it can only be made after
    // opening it.
    renderer()->setSkipUnchangedFrames(true);
    drawFrame();
    EXPECT_FALSE(renderer()->wasFrameSkipped()) << "the first frame";
    EXPECT_EQ(at(90, 105), kTopLeft);

    struct Change {
        const char* what;
        std::function<void()> apply;
        engine::Vec2 probe;       // a point to look at after the change
        engine::Color4B expected; // what it shows
    };
    // The changes build on each other and their order matters: the picture stays at (300, 300)
    // after the first, and stays white after the second, which is why showing it again gives white
    // and not red. The probe is 10 units left of and 5 above the new position, in the top left
    // quadrant.
    const Change changes[] = {
        {"moved", [&] { sprite->setPosition(300, 300); }, {290, 305}, kTopLeft},
        {"another picture", [&] { sprite->setTexture("other.png"); }, {290, 305}, engine::Color4B::WHITE},
        {"hidden", [&] { sprite->setVisible(false); }, {290, 305}, kBlack},
        {"shown again", [&] { sprite->setVisible(true); }, {290, 305}, engine::Color4B::WHITE},
        {"nothing, but the window lost its pixels",
         [&] { renderer()->invalidate(); },
         {290, 305},
         engine::Color4B::WHITE},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const auto drawnBefore = renderer()->getFramesDrawn();
        // An idle frame comes before each change, so the skip is checked again from every state,
        // and the frame count afterwards can rise only through the change.
        drawFrame();
        EXPECT_TRUE(renderer()->wasFrameSkipped()) << "nothing changed since the last frame";
        EXPECT_EQ(renderer()->getFramesDrawn(), drawnBefore);
        change.apply();
        drawFrame();
        EXPECT_FALSE(renderer()->wasFrameSkipped());
        EXPECT_EQ(renderer()->getFramesDrawn(), drawnBefore + 1);
        // A drawn frame is not enough; the pixel shows that the new state reached the frame. After
        // the invalidation the colour is the same as before, so there only the counter tells that
        // the frame was drawn.
        EXPECT_EQ(at(change.probe.x, change.probe.y), change.expected);
    }

    renderer()->setSkipUnchangedFrames(false);
    const auto drawnBefore = renderer()->getFramesDrawn();
    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer()->getFramesDrawn(), drawnBefore + 2) << "fixed-step runs draw every frame";
}

TEST_F(UnchangedFramesTest, ASmallChangeRedrawsOnlyItsAreaAndShowsWhatAWholeFrameShows) {
    // A full-screen picture of fine detail under a turned piece and a fading glow.
    writeImage("back.png", 540, 960, [](int x, int y) {
        // Neighbouring pixels differ in every direction, red by 7 from column to column and green
        // by 3 from row to row, so a partial redraw that is off by a single pixel shows up in the
        // comparison.
        return engine::Color4B{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                               static_cast<std::uint8_t>((x ^ y) & 255), 255};
    });
    for (const engine::Size frame : {engine::Size{540, 960}, engine::Size{600, 992}}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        // Only a frame of the design size is redrawn in part: a scaled blit clipped to an area would
        // sample its picture a fraction of a pixel off.
        const bool inPart = frame.width == 540;
        engine::Director::getInstance()->reset();
        openView(static_cast<int>(frame.width), static_cast<int>(frame.height));
        engine::Sprite* back = engine::Sprite::create("back.png");
        back->setPosition(270, 480);
        scene->addChild(back);
        engine::Sprite* hand = engine::Sprite::create("quad.png");
        hand->setPosition(200, 300);
        hand->setRotation(20);
        scene->addChild(hand);
        engine::Sprite* glow = engine::Sprite::create("white.png");
        glow->setPosition(400, 700);
        scene->addChild(glow);
        engine::Sprite* piece = engine::Sprite::create("quad.png");
        piece->setPosition(120, 820);
        piece->setVisible(false);
        // As a child of the background it is drawn after it but before the hand and the glow.
        // Showing or hiding it therefore changes the sequence of draws in the middle, which is
        // harder to match against the last frame than a draw added at the end.
        back->addChild(piece);
        renderer()->setSkipUnchangedFrames(true);
        drawFrame();
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_FALSE(renderer()->getRedrawnArea(x, y, w, h)) << "the first frame is drawn whole";

        // Copies the whole frame, 518,400 colours at the design size, because a later frame
        // overwrites what the view holds.
        const auto pixels = [this] {
            std::vector<engine::Color4B> all;
            const engine::Size size = engine::Director::getInstance()->getFrameSize();
            for (int py = 0; py < static_cast<int>(size.height); ++py) {
                for (int px = 0; px < static_cast<int>(size.width); ++px) {
                    all.push_back(view->getPixel(px, py));
                }
            }
            return all;
        };
        const struct {
            const char* what;
            std::function<void()> apply;
        } changes[] = {
            {"the hand moves a little", [&] { hand->setPosition(205, 296); }},
            {"the glow fades", [&] { glow->setOpacity(120); }},
            {"the hand turns and the glow brightens",
             [&] {
                 hand->setRotation(35);
                 glow->setOpacity(200);
             }},
            // Draws that come or go among the others: the frames differ in their count of draws.
            {"a piece shows beneath the hand", [&] { piece->setVisible(true); }},
            {"the piece goes", [&] { piece->setVisible(false); }},
            {"a piece comes on top",
             [&] {
                 engine::Sprite* top = engine::Sprite::create("quad.png");
                 top->setPosition(450, 150);
                 scene->addChild(top);
             }},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            change.apply();
            drawFrame();
            // At 600 x 992 this expects false: each change there is drawn as a whole frame, and
            // the checks on the partial area are left out.
            ASSERT_EQ(renderer()->getRedrawnArea(x, y, w, h), inPart);
            if (!inPart) {
                continue;
            }
            // At 540 x 960 the limit is 129,600 pixels.
            EXPECT_LT(w * h, static_cast<int>(frame.width * frame.height) / 4) << "only the changed area";
            // Changes far apart are drawn apart: the hand and the glow, not the screen between them.
            const auto& rects = renderer()->getRedrawnRects();
            int drawn = 0;
            for (const auto& r : rects) {
                drawn += r.width * r.height;
            }
            // The change's name decides the expected count: one that contains "and" as a separate
            // word moves two things and must give two rectangles. The spaces in the search keep
            // "hand" from matching, so a new or reworded entry has to keep to this.
            EXPECT_EQ(rects.size(), std::string(change.what).find(" and ") != std::string::npos ? 2u : 1u);
            EXPECT_LT(drawn, 100 * 100);
            // Taken before the invalidation, which forces the same scene to be drawn whole. That
            // second frame is the reference, and it is also the last frame against which the next
            // change is compared.
            const auto partial = pixels();
            renderer()->invalidate();
            drawFrame();
            EXPECT_FALSE(renderer()->getRedrawnArea(x, y, w, h));
            const auto whole = pixels();
            std::size_t differ = 0;
            for (std::size_t i = 0; i < whole.size(); ++i) {
                differ += !(partial[i] == whole[i]);
            }
            EXPECT_EQ(differ, 0u) << "pixels that differ from the frame drawn whole";
        }
        // A change over much of the screen is drawn whole.
        back->setOpacity(200);
        drawFrame();
        EXPECT_FALSE(renderer()->getRedrawnArea(x, y, w, h));
    }
}

TEST_F(UnchangedFramesTest, ThePicturesOnlyTheSceneThatLeftShowedAreLetGoAndLoadAgainWhenShown) {
    openView();
    writeImage("other.png", 40, 20, [](int, int) { return engine::Color4B::WHITE; });
    auto* director = engine::Director::getInstance();
    engine::Texture* kept = renderer()->textureForFile("white.png"); // held across scenes
    // The reference held here is what keeps white.png loaded although no sprite in any of the
    // scenes shows it; it is given back at the end of the test.
    kept->retain();
    engine::Sprite* first = engine::Sprite::create("quad.png");
    first->setPosition(100, 100);
    scene->addChild(first);
    drawFrame();
    EXPECT_EQ(renderer()->getTextureCount(), 2u);

    // Both rounds begin in the same state, a scene showing the quadrants with two textures loaded,
    // because each round ends by going back to such a scene.
    for (const bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "through a fade" : "at once");
        engine::Scene* next = engine::Scene::create();
        engine::Sprite* other = engine::Sprite::create("other.png");
        other->setPosition(300, 300);
        next->addChild(other);
        if (fade) {
            director->replaceSceneWithFade(next, 0.2f, engine::Color3B::WHITE);
        } else {
            director->replaceScene(next);
        }
        // Thirty frames of 1/60 second make half a second, well past the 0.2 second fade, so the
        // old scene has left in both cases before the textures are counted.
        for (int i = 0; i < 30; ++i) {
            drawFrame();
        }
        EXPECT_EQ(renderer()->getTextureCount(), 2u) << "the quadrants let go; white kept; other loaded";
        EXPECT_EQ(at(290, 305), engine::Color4B::WHITE);

        // Back to a scene with the quadrants: they load again.
        engine::Scene* back = engine::Scene::create();
        engine::Sprite* again = engine::Sprite::create("quad.png");
        again->setPosition(100, 100);
        back->addChild(again);
        director->replaceScene(back);
        drawFrame();
        drawFrame();
        EXPECT_EQ(at(90, 105), kTopLeft);
        // Two again, white.png and the quadrants: other.png has been let go in its turn, or there
        // would be three.
        EXPECT_EQ(renderer()->getTextureCount(), 2u);
    }
    kept->release();
}

TEST_F(UnchangedFramesTest, APictureOutOfSightIsNeitherDrawnNorLoadedUntilItComesInSight) {
    openView();
    // A map four screens tall, scrolled to its foot: one picture per screen (the third one turned,
    // its corners still above the screen), and one that reaches a pixel into the screen.
    const char* files[] = {"p0.png", "p1.png", "p2.png", "p3.png", "edge.png"};
    for (const char* file : files) {
        writeImage(file, 20, 20, [](int, int) { return engine::Color4B::WHITE; });
    }
    engine::Node* map = engine::Node::create();
    scene->addChild(map);
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* picture = engine::Sprite::create(files[i]);
        // The centres are at 480, 1440, 2400 and 3360, each in the middle of its own 960-unit
        // screen, so only the first is in sight before the map scrolls.
        picture->setPosition(270.0f, 480.0f + 960.0f * static_cast<float>(i));
        picture->setRotation(i == 2 ? 45.0f : 0.0f);
        map->addChild(picture);
    }
    engine::Sprite* edge = engine::Sprite::create("edge.png");
    // A picture 20 wide centred on -9 spans -19 to 1, which leaves a strip one unit wide on the
    // screen.
    edge->setPosition(-9, 500);
    map->addChild(edge);
    const auto loaded = [this](const char* file) { return renderer()->getTextureCache().isCached(file); };

    // True means nothing is left to load, so the three pictures out of sight do not count as
    // outstanding work. Otherwise a caller that warms until done would never finish.
    EXPECT_TRUE(renderer()->warm(scene, 1.0));
    drawFrame();
    EXPECT_TRUE(loaded("p0.png"));
    EXPECT_TRUE(loaded("edge.png")) << "a pixel of it shows";
    // The x works out to 0.5, the middle of the only pixel column that the picture covers.
    EXPECT_EQ(at(-9 + 10 - 0.5f, 500), engine::Color4B::WHITE);
    for (const char* file : {"p1.png", "p2.png", "p3.png"}) {
        EXPECT_FALSE(loaded(file)) << file;
    }
    const std::size_t count = renderer()->getTextureCount();

    // Scrolled up by two screens: the third picture comes in sight and is drawn; the first stays.
    map->setPositionY(-1920);
    // With the map moved down by 1920 the third picture is at 2400 - 1920 = 480, mid-screen. The
    // second is now at -480 and the fourth at 1440, both out of sight, and no frame was drawn with
    // the second in view.
    drawFrame();
    EXPECT_TRUE(loaded("p2.png"));
    EXPECT_FALSE(loaded("p1.png")) << "scrolled past between two frames";
    EXPECT_FALSE(loaded("p3.png"));
    EXPECT_EQ(at(270, 480), engine::Color4B::WHITE);
    // Exactly one more: the first picture and the one at the edge have left the screen but stay
    // loaded while their scene is running.
    EXPECT_EQ(renderer()->getTextureCount(), count + 1);
}

TEST_F(UnchangedFramesTest, WarmingLoadsPicturesAndTextWithinItsBudgetAndDrawsNothing) {
    openView();
    drawFrame();
    // Not shown and held by nothing but the autorelease pool, which the next frame drains. The second
    // picture is still transparent, as at the start of a fade-in, and is loaded all the same.
    engine::Scene* next = engine::Scene::create();
    for (const char* file : {"quad.png", "white.png"}) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setPosition(100, 100);
        next->addChild(sprite);
    }
    next->getChildren().back()->setOpacity(0);
    // The font has to be in the asset folder before the label below is created, because a label
    // measures its text without waiting for a renderer.
    ASSERT_TRUE(folder.copySystemFont(engine::Label::DEFAULT_FONT));
    engine::Label* label = engine::Label::create("Level 1", engine::Label::DEFAULT_FONT, 32);
    label->setPosition(270, 600);
    next->addChild(label);
    const auto drawnBefore = renderer()->getFramesDrawn();
    const auto texturesBefore = renderer()->getTextureCount();
    // A budget of zero still loads one item per call, so repeated calls always get on: first
    // quad.png, then white.png, then the text. No frame may be drawn between creating the scene
    // and the last of these calls, as nothing else holds the scene.
    EXPECT_FALSE(renderer()->warm(next, 0.0)) << "no time left after the first picture";
    EXPECT_TRUE(renderer()->getTextureCache().isCached("quad.png"));
    EXPECT_FALSE(renderer()->getTextureCache().isCached("white.png"));
    EXPECT_FALSE(renderer()->warm(next, 0.0)) << "one more picture; the text waits";
    EXPECT_TRUE(renderer()->getTextureCache().isCached("white.png"));
    EXPECT_EQ(renderer()->getTextureCount(), texturesBefore + 2);
    EXPECT_TRUE(renderer()->warm(next, 0.0)) << "the text, and nothing is left";
    // The text takes a texture of its own, the third. The call that makes it returns true at once,
    // so no further call is needed to learn that the work is done.
    EXPECT_EQ(renderer()->getTextureCount(), texturesBefore + 3);
    EXPECT_TRUE(renderer()->warm(next, 0.0));
    EXPECT_EQ(renderer()->getTextureCount(), texturesBefore + 3) << "the text is made once";
    EXPECT_EQ(renderer()->getFramesDrawn(), drawnBefore);
    // This is where the first sprite's red quadrant would be had the warmed scene been drawn; the
    // pixel still comes from the empty scene's frame at the start.
    EXPECT_EQ(at(90, 105), kBlack) << "nothing of the warmed scene was drawn";
}

} // namespace
