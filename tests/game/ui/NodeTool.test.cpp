/*
 * Checks the helpers of NodeTool on live nodes: number labels by style, writing a number into a
 * layout's text, timed pop and slide actions, the clock and random seeding. The fixture puts an
 * empty scene on the director, and the timed tests add one node to it, start an action and step
 * frames or seconds to the moments where the pose is known. The clock tests set the fixture's now
 * instead of waiting.
 */
#include "tests/game/GameFixture.h"

#include "engine/scene/LabelAtlas.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/ui/NodeTool.h"

class NodeToolTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame passes before any test body, so the frames counted in the tests begin on a
        // scene that has already run.
        frames(1);
    }
    engine::Scene* scene = nullptr;
};

TEST_F(NodeToolTest, AtlasStylesGiveTheirImageGlyphSizeAndAnchor) {
    struct Case {
        int style;
        const char* image;
        int width, height;
        float anchorX, anchorY;
    };
    const Case cases[] = {
        {0, "number/zi0.png", 24, 26, 0, 1},    {1, "number/zi1.png", 23, 33, 0, 1},
        {2, "number/shuzi.png", 8, 13, 0, 1},   {3, "number/levshuzi.png", 29, 39, 0, 1},
        {4, "num/number4.png", 45, 62, 0, 1},   {5, "qd/SZ_1.png", 20, 24, 0.5f, 0.5f},
        {6, "qd/SZ_2.png", 20, 24, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        engine::LabelAtlas* label = NodeTool::createLabelAtlas(12, engine::Vec2(100, 200), c.style);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "12");
        EXPECT_EQ(label->getCharMapFile(), c.image);
        EXPECT_EQ(label->getItemWidth(), c.width);
        EXPECT_EQ(label->getItemHeight(), c.height);
        EXPECT_EQ(label->getStartChar(), '0');
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(c.anchorX, c.anchorY));
        EXPECT_EQ(label->getPosition(), engine::Vec2(100, 200));
        // Two characters make the label two glyphs wide: style 0 gives 2 x 24 = 48 by 26.
        EXPECT_EQ(label->getContentSize(),
                  engine::Size(2.0f * static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

// 7 and -1 lie just outside the styles 0 to 6. createLabelAtlasStr numbers its styles separately:
// its 0 takes the image that createLabelAtlas has under 2, and its 1 gives null.
TEST_F(NodeToolTest, StylesThatDoNotExistGiveNoLabel) {
    EXPECT_EQ(NodeTool::createLabelAtlas(5, engine::Vec2(), 7), nullptr);
    EXPECT_EQ(NodeTool::createLabelAtlas(5, engine::Vec2(), -1), nullptr);
    EXPECT_EQ(NodeTool::createLabelAtlasStr(":3", engine::Vec2(), 1), nullptr);
    engine::LabelAtlas* badge = NodeTool::createLabelAtlasStr(":3", engine::Vec2(4, 5), 0);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getCharMapFile(), "number/shuzi.png");
    EXPECT_EQ(badge->getString(), ":3");
}

TEST_F(NodeToolTest, RefreshWritesTheNumberIntoTheTaggedTextAndSkipsWhatIsMissing) {
    engine::Widget* layout = engine::LayoutReader::load("publish/Page_game_pt.json");
    ASSERT_NE(layout, nullptr);
    NodeTool::RefreshTextBMFontNum(layout, 1295, -3);
    auto* moves = dynamic_cast<engine::Text*>(layout->getChildByTag(1295));
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->getString(), "-3");
    // Both calls carry 3 while the text holds -3, so a write that reached the wrong text would
    // show.
    NodeTool::RefreshTextBMFontNum(layout, 999, 3);
    NodeTool::RefreshTextBMFontNum(nullptr, 1295, 3);
    EXPECT_EQ(moves->getString(), "-3");
}

TEST_F(NodeToolTest, PopInReachesItsOvershootAndSettles) {
    engine::Node* dialog = engine::Node::create();
    // Starting from opacity 0 makes the 255 checked below proof that the pop also fades the node
    // in.
    dialog->setOpacity(0);
    scene->addChild(dialog);
    NodeTool::scaleSize(dialog);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.5f);
    // Twelve frames lead to the peak of 1.1 and six more back to 1.0, when no action may be left
    // running.
    frames(12);
    EXPECT_NEAR(dialog->getScale(), 1.1f, 1e-4);
    EXPECT_EQ(dialog->getOpacity(), 255);
    frames(6);
    EXPECT_NEAR(dialog->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeToolTest, PopOutRemovesTheNodeAfterItsFade) {
    engine::Node* dialog = engine::Node::create();
    scene->addChild(dialog);
    NodeTool::scaleSizeRemoveMySelf(dialog);
    // The node must still be attached after frame 11 and gone after frame 12. The last check asks
    // the scene, so it does not touch the removed node.
    frames(11);
    EXPECT_EQ(dialog->getParent(), scene);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeToolTest, BannerSlidesInHoldsAndLeaves) {
    engine::Node* banner = engine::Node::create();
    scene->addChild(banner);
    NodeTool::moveFormLeftToRight(banner, engine::Vec2(-300, 500), 0.5f, engine::Vec2(270, 500), 2.0f,
                                  engine::Vec2(840, 500), 0.5f);
    EXPECT_EQ(banner->getPosition(), engine::Vec2(-300, 500));
    seconds(0.5f);
    EXPECT_NEAR(banner->getPositionX(), 270.0f, 1e-3);
    seconds(1.0f);
    EXPECT_NEAR(banner->getPositionX(), 270.0f, 1e-3);
    // The slide in, hold and slide out take 0.5 + 2.0 + 0.5 = 3 s. The steps of 0.5, 1.0 and 1.5 s
    // end on arrival, inside the hold, and at the end, when the banner has been removed.
    seconds(1.5f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeToolTest, ClockIsTheWallClock) {
    now = 1'234'567;
    EXPECT_EQ(NodeTool::getCurrentTime(), 1'234'567);
}

TEST_F(NodeToolTest, RandomDrawsFollowTheClockUnlessASeedIsFixed) {
    // Both lambdas seed and draw in one go, so the order in which EXPECT_EQ evaluates its
    // arguments does not matter.
    auto firstDraw = [](long seed) {
        srand48(seed);
        return lrand48();
    };
    auto seededDraw = [] {
        NodeTool::seedRandom();
        return lrand48();
    };
    now = 1'800'000'000;
    EXPECT_EQ(seededDraw(), firstDraw(1'800'000'000));
    NodeTool::setFixedSeed(42);
    EXPECT_EQ(seededDraw(), firstDraw(42));
    now += 3600;
    EXPECT_EQ(seededDraw(), firstDraw(42)) << "a fixed seed does not follow the clock";
    NodeTool::clearFixedSeed();
    EXPECT_EQ(seededDraw(), firstDraw(1'800'003'600));
}
