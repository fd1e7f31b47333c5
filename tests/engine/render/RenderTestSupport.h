#pragma once

#include "tests/engine/support/TestAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace rendertest {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// Colours of the quadrant test image: which corner of the picture ends up where tells the transform.
const engine::Color4B kTopLeft{255, 0, 0, 255};
const engine::Color4B kTopRight{0, 255, 0, 255};
const engine::Color4B kBottomLeft{0, 0, 255, 255};
const engine::Color4B kBottomRight{255, 255, 255, 255};
const engine::Color4B kBlack{0, 0, 0, 255};

// A headless frame of the software renderer, a running scene, a temporary asset folder with images
// made by the test, and the engine's messages.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        folder.searchOnlyHere();
        // 40 x 20, one colour per quadrant.
        writeImage("quad.png", 40, 20, [](int x, int y) {
            if (y < 10) {
                return x < 20 ? kTopLeft : kTopRight;
            }
            return x < 20 ? kBottomLeft : kBottomRight;
        });
        writeImage("white.png", 20, 20, [](int, int) { return engine::Color4B::WHITE; });
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextRasterizer::closeFonts();
        engine::Log::setSink({});
        engine::Log::resetOnce();
    }

    void writeImage(const std::string& name, int w, int h,
                    const std::function<engine::Color4B(int, int)>& pixel) {
        ASSERT_TRUE(folder.writeImage(name, w, h, pixel)) << name;
    }

    // A frame of width x height pixels showing a new, empty running scene.
    void openView(int width = 540, int height = 960) {
        view = engine::HeadlessView::create("render test", width, height);
        ASSERT_NE(view, nullptr);
        engine::Director::getInstance()->setView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    void drawFrame() { engine::Director::getInstance()->mainLoop(kFrame); }

    // The drawn pixel under a design point.
    engine::Color4B at(float x, float y) {
        const engine::Vec2 p = engine::Director::getInstance()->convertDesignToFrame(engine::Vec2(x, y));
        return view->getPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    enginetest::TempAssetFolder folder{"render-test"};
    std::vector<std::string> messages;
    engine::HeadlessView* view = nullptr;
    engine::Scene* scene = nullptr;
};

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace rendertest

namespace engine {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace engine
