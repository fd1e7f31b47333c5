/*
 * Checks how scenes and layers are placed and what a colour layer draws. Placement is read from
 * bounding boxes and transforms; drawing is read by visiting nodes with a recording renderer, so
 * no window is needed. The Director is a shared singleton whose design size becomes the size of
 * these nodes, so it is reset before and after each test.
 */
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(LayerTest, ScenesAndLayersCoverTheDesignAreaFromTheirPosition) {
    Director::getInstance()->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
    Node* nodes[] = {Scene::create(), Layer::create(), LayerColor::create(Color4B::BLACK)};
    for (Node* node : nodes) {
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(node->getContentSize(), Size(540, 960));
        node->setPosition(-270, -480);
        const Rect box = node->getBoundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, -270);
        EXPECT_FLOAT_EQ(box.origin.y, -480);
        // A dialog pops in about the screen centre: scaling keeps the centre still.
        node->setPosition(0, 0);
        // Scaling works about the anchor point even though position ignores it: the corner (0, 0)
        // moves to (135, 240), while (270, 480) stays put.
        node->setScale(0.5f);
        const Vec2 centre = node->getNodeToParentTransform().apply(Vec2(270, 480));
        EXPECT_FLOAT_EQ(centre.x, 270);
        EXPECT_FLOAT_EQ(centre.y, 480);
    }
}

// Keeps one texture entry per draw call, so the length of textures counts the calls. Vertices and
// indices are overwritten each time and describe the last call alone.
class TriangleRecorder : public Renderer {
public:
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                       BlendMode) override {
        textures.push_back(texture);
        vertices.assign(v, v + vertexCount);
        triangleIndices.assign(indices, indices + indexCount);
    }
    void endFrame() override {}
    Texture* textureForFile(const std::string&) override { return nullptr; }
    std::vector<Texture*> textures;
    std::vector<Vertex> vertices;
    std::vector<int> triangleIndices;
};

TEST_F(LayerTest, ColourLayerDrawsTwoUntexturedTrianglesInItsColourAndDisplayedOpacity) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setPosition(10, 20);
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 100}, 200, 100);
    // Replaces red, green and blue, but must leave the alpha of 100 given to create in force.
    layer->setColor(Color3B{10, 20, 30});
    layer->setPosition(-5, -5);
    parent->addChild(layer);
    TriangleRecorder renderer;
    parent->visit(renderer, AffineTransform::IDENTITY, 255);

    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0], nullptr);
    ASSERT_EQ(renderer.vertices.size(), 4u);
    ASSERT_EQ(renderer.triangleIndices.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : renderer.vertices) {
        EXPECT_EQ(v.r, 10);
        EXPECT_EQ(v.g, 20);
        EXPECT_EQ(v.b, 30);
        // The layer's own 100 times the parent's 128 is 12800, and 12800 / 255 gives 50 in whole
        // numbers.
        EXPECT_EQ(v.a, 100 * 128 / 255);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // The parent's (10, 20) plus the layer's (-5, -5) puts one corner at (5, 15); the 200 x 100
    // size takes the opposite one to (205, 115).
    EXPECT_FLOAT_EQ(minX, 5);
    EXPECT_FLOAT_EQ(maxX, 205);
    EXPECT_FLOAT_EQ(minY, 15);
    EXPECT_FLOAT_EQ(maxY, 115);
}

TEST_F(LayerTest, InvisibleOrClearColourLayerDrawsNothing) {
    TriangleRecorder renderer;
    LayerColor* clear = LayerColor::create(Color4B{255, 255, 255, 0}, 10, 10);
    clear->visit(renderer, AffineTransform::IDENTITY, 255);
    LayerColor* hidden = LayerColor::create(Color4B::WHITE, 10, 10);
    hidden->setVisible(false);
    hidden->visit(renderer, AffineTransform::IDENTITY, 255);
    // Each visit had its own reason to skip: zero alpha for the first layer, the visible flag for
    // the second.
    EXPECT_TRUE(renderer.textures.empty());
}

} // namespace
} // namespace engine
