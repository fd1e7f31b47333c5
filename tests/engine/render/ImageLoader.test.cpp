#include "engine/render/ImageLoader.h"

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rendertest;

// The pixels of a decode, row by row, so that two decodes compare whole.
std::vector<std::uint8_t> pixelsOf(const engine::ImageLoader::Decoded& decoded) {
    std::vector<std::uint8_t> bytes;
    const SDL_Surface* surface = decoded.surface;
    if (!surface) {
        return bytes;
    }
    const int rowBytes = surface->w * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

class ImageLoaderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Large enough that a decode is still under way when it is asked for at once.
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            const int seed = name[0];
            writeImage(name, 700, 900, [seed](int x, int y) {
                return engine::Color4B{static_cast<std::uint8_t>(x * seed),
                                       static_cast<std::uint8_t>(y + seed), static_cast<std::uint8_t>(x ^ y),
                                       static_cast<std::uint8_t>(255 - x % 7)};
            });
        }
        // A PNG header that promises pixels the file does not have.
        std::ifstream in(fs::path(folder.path()) / "a.png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        folder.write("cut.png", bytes.substr(0, 60));
    }

    std::string pathOf(const std::string& name) const { return (fs::path(folder.path()) / name).string(); }

    engine::SdlRenderer* renderer() { return static_cast<engine::SdlRenderer*>(view->getRenderer()); }

    static constexpr std::uint32_t kFormat = SDL_PIXELFORMAT_ARGB8888;
};

// Whatever the thread has got to, a decode taken is the one the calling thread makes itself: the
// first asked is under way or done, the last still queued and decoded by the taker; one discarded
// while under way and asked again comes back whole.
TEST_F(ImageLoaderTest, APictureTakenWhileDecodingIsWaitedForAndEqualsTheDecodeMadeAtOnce) {
    engine::ImageLoader loader(kFormat, 2);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        loader.request(name, pathOf(name));
    }
    loader.discard("a.png");
    EXPECT_FALSE(loader.has("a.png"));
    loader.request("a.png", pathOf("a.png"));
    for (const char* name : {"c.png", "b.png", "a.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(loader.has(name));
        engine::ImageLoader::Decoded taken;
        ASSERT_TRUE(loader.take(name, taken));
        engine::ImageLoader::Decoded direct = engine::ImageLoader::decode(pathOf(name), kFormat);
        ASSERT_NE(taken.surface, nullptr) << taken.error;
        ASSERT_NE(direct.surface, nullptr) << direct.error;
        EXPECT_EQ(taken.surface->format->format, kFormat);
        EXPECT_EQ(taken.surface->w, 700);
        EXPECT_EQ(taken.surface->h, 900);
        EXPECT_TRUE(pixelsOf(taken) == pixelsOf(direct));
        SDL_FreeSurface(taken.surface);
        SDL_FreeSurface(direct.surface);
        EXPECT_FALSE(loader.has(name)) << "taken once";
        EXPECT_FALSE(loader.take(name, taken));
    }
    // A broken file's reason comes back as the decode's, for the cache to report with its name.
    loader.request("cut.png", pathOf("cut.png"));
    engine::ImageLoader::Decoded broken;
    ASSERT_TRUE(loader.take("cut.png", broken));
    EXPECT_EQ(broken.surface, nullptr);
    EXPECT_EQ(broken.error.rfind("not a readable image (", 0), 0u) << broken.error;
    // Pixels nobody takes are freed with the loader.
    loader.request("b.png", pathOf("b.png"));
}

// The window's cache decodes a scene's pictures while it warms and uploads them on later frames, and
// a frame that meets pictures not loaded decodes them side by side; a headless cache loads them at
// once. Drawn, both show the same pixels, and a missing or broken file is reported the same way,
// naming it.
TEST_F(ImageLoaderTest, PicturesDecodedInTheBackgroundDrawAndFailAsThoseLoadedAtOnce) {
    writeImage("small.png", 40, 20, [](int x, int y) { return y < 10 && x < 20 ? kTopLeft : kBottomRight; });
    std::vector<std::vector<engine::Color4B>> shown;
    std::vector<std::vector<std::string>> reported;
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "decoded in the background" : "loaded at once");
        engine::Director::getInstance()->reset();
        messages.clear();
        engine::Log::resetOnce();
        openView();
        engine::TextureCache& cache = renderer()->getTextureCache();
        if (background) {
            cache.decodeInBackground();
        }
        engine::Scene* next = engine::Scene::create();
        const char* files[] = {"a.png", "quad.png", "small.png", "missing.png", "cut.png"};
        for (const char* file : files) {
            engine::Sprite* sprite = engine::Sprite::create(file);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setPosition(file == std::string("a.png") ? 300 : 100,
                                file == std::string("small.png") ? 200 : 100);
            next->addChild(sprite);
        }
        const std::size_t before = renderer()->getTextureCount();
        EXPECT_FALSE(renderer()->warm(next, 0.0));
        if (background) {
            EXPECT_EQ(renderer()->getTextureCount(), before) << "the first warm only starts the decodes";
            // Each later warm uploads one picture at most, until all are in.
            bool done = false;
            for (int i = 0; i < 20000 && !done; ++i) {
                const std::size_t count = renderer()->getTextureCount();
                done = renderer()->warm(next, 0.0);
                EXPECT_LE(renderer()->getTextureCount(), count + 1);
                if (!done) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            EXPECT_TRUE(done);
        }
        engine::Director::getInstance()->replaceScene(next);
        drawFrame();
        // A dialog opened over a scene already drawn: its pictures, not loaded, are drawn at once.
        for (const char* file : {"b.png", "white.png"}) {
            engine::Sprite* sprite = engine::Sprite::create(file);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setPosition(file == std::string("b.png") ? 0 : 200, 500);
            next->addChild(sprite);
        }
        drawFrame();
        shown.push_back({at(105, 115), at(125, 105), at(105, 215), at(135, 205), at(310, 110), at(650, 950),
                         at(150, 900), at(210, 510)});
        reported.push_back(messages);
    }
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(shown[0][0], kTopLeft);
    EXPECT_EQ(shown[0][3], kBottomRight);
    EXPECT_EQ(shown[0][7], engine::Color4B::WHITE);
    EXPECT_EQ(reported[1], reported[0]);
    ASSERT_EQ(reported[1].size(), 2u);
    EXPECT_EQ(reported[1][0], "missing.png: missing or unreadable");
    EXPECT_EQ(reported[1][1].rfind("cut.png: not a readable image (", 0), 0u) << reported[1][1];
}

// Before the window opens, the first scene's pictures start decoding; the window's cache takes
// them over as its own and draws them as if loaded at once, and a missing file is reported when it
// is asked for, as ever, not when it was named ahead.
TEST_F(ImageLoaderTest, PicturesDecodedAheadOfTheWindowAreTakenOverAndDrawAsThoseLoadedAtOnce) {
    std::vector<std::vector<engine::Color4B>> shown;
    std::vector<std::vector<std::string>> reported;
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "loaded at once");
        engine::Director::getInstance()->reset();
        messages.clear();
        engine::Log::resetOnce();
        if (ahead) {
            engine::TextureCache::decodeAhead({"a.png", "missing.png", "quad.png"});
            EXPECT_TRUE(messages.empty());
        }
        openView();
        engine::TextureCache& cache = renderer()->getTextureCache();
        cache.decodeInBackground();
        if (ahead && renderer()->getFastFormat() == kFormat) {
            EXPECT_TRUE(cache.isPrefetched("a.png"));
            EXPECT_TRUE(cache.isPrefetched("quad.png"));
            EXPECT_FALSE(cache.isPrefetched("missing.png"));
        }
        for (const char* file : {"a.png", "quad.png", "missing.png"}) {
            engine::Sprite* sprite = engine::Sprite::create(file);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setPosition(file == std::string("a.png") ? 300 : 100, 100);
            scene->addChild(sprite);
        }
        drawFrame();
        shown.push_back({at(105, 115), at(125, 105), at(310, 110), at(650, 950)});
        reported.push_back(messages);
    }
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(reported[1], reported[0]);
    ASSERT_EQ(reported[1].size(), 1u);
    EXPECT_EQ(reported[1][0], "missing.png: missing or unreadable");
}

// A node built ahead of its showing (a dialog the player has not opened yet): the window decodes
// its pictures off the frame and uploads one a call until all are in, and drawn afterwards it
// waits for nothing and shows what a node loaded on its frame shows; a headless renderer loads
// nothing ahead, and a missing file is reported once either way.
TEST_F(ImageLoaderTest, ANodeLoadedAheadDrawsAsOneLoadedOnItsFrameAndHeadlessLoadsNothingAhead) {
    std::vector<std::vector<engine::Color4B>> shown;
    std::vector<std::vector<std::string>> reported;
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "decoded in the background" : "loaded at once");
        engine::Director::getInstance()->reset();
        messages.clear();
        engine::Log::resetOnce();
        openView();
        engine::TextureCache& cache = renderer()->getTextureCache();
        if (background) {
            cache.decodeInBackground();
        }
        engine::Node* ahead = engine::Node::create();
        for (const char* file : {"a.png", "b.png", "missing.png"}) {
            engine::Sprite* sprite = engine::Sprite::create(file);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setPosition(file == std::string("a.png") ? 300 : 0, 100);
            ahead->addChild(sprite);
        }
        const std::size_t before = renderer()->getTextureCount();
        bool done = renderer()->loadAhead(ahead);
        if (!background) {
            EXPECT_TRUE(done);
            EXPECT_EQ(renderer()->getTextureCount(), before) << "loaded when drawn, as ever";
        }
        for (int i = 0; i < 20000 && !done; ++i) {
            const std::size_t count = renderer()->getTextureCount();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            done = renderer()->loadAhead(ahead);
            EXPECT_LE(renderer()->getTextureCount(), count + 1);
        }
        EXPECT_TRUE(done);
        if (background) {
            EXPECT_TRUE(cache.isCached("a.png"));
            EXPECT_TRUE(cache.isCached("b.png"));
            EXPECT_FALSE(cache.isPrefetched("a.png")) << "uploaded, nothing left to wait for";
        }
        scene->addChild(ahead);
        drawFrame();
        shown.push_back({at(105, 115), at(310, 110), at(650, 950)});
        reported.push_back(messages);
    }
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(reported[1], reported[0]);
    ASSERT_EQ(reported[1].size(), 1u);
    EXPECT_EQ(reported[1][0], "missing.png: missing or unreadable");
}

} // namespace
