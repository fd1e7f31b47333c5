#include "engine/render/ImageLoader.h"

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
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

// A PNG file of any colour type and depth, written by libpng from rows of its own sample layout.
struct PngKind {
    const char* name;
    int colorType;
    int depth;
    int interlace;
    int trnsCount; // palette entries given an alpha, or 1 for a transparent colour of an RGB file
};

bool writePngKind(const std::string& path, const PngKind& kind, int w, int h) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    const int bytesPerSample = kind.depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        row.assign(static_cast<std::size_t>(w * channels * bytesPerSample), 0);
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = (x * 37 + y * 11 + c * 71 + (x ^ y) * 5) & 0xffff;
                if (bytesPerSample == 2) {
                    row[static_cast<std::size_t>((x * channels + c) * 2)] = static_cast<png_byte>(value >> 8);
                    row[static_cast<std::size_t>((x * channels + c) * 2 + 1)] = static_cast<png_byte>(value);
                } else {
                    // Palette and grey samples below 8 bits are packed by libpng (set_packing).
                    row[static_cast<std::size_t>(x * channels + c)] =
                        static_cast<png_byte>(value % (kind.depth < 8 ? 1 << kind.depth : 256));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth,
                 kind.colorType, kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    std::vector<png_byte> alphas(256);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i)] = png_color{
            static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)};
        alphas[static_cast<std::size_t>(i)] = static_cast<png_byte>(i * 29);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), 1 << kind.depth);
        if (kind.trnsCount > 0) {
            png_set_tRNS(png, info, alphas.data(), kind.trnsCount, nullptr);
        }
    } else if (kind.trnsCount > 0) {
        png_color_16 transparent{};
        transparent.green = 71; // the colour of the pixel in the top left corner, and of a few more
        transparent.blue = 142;
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    if (kind.depth < 8) {
        png_set_packing(png);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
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

    // A new view with no messages yet, whose texture cache decodes in the background (as a
    // window's) or loads at once (as a headless one's).
    engine::TextureCache& openFreshView(bool background) {
        engine::Director::getInstance()->reset();
        messages.clear();
        engine::Log::resetOnce();
        openView();
        engine::TextureCache& cache = renderer()->getTextureCache();
        if (background) {
            cache.decodeInBackground();
        }
        return cache;
    }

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

// Small pictures decoded and not taken (buttons that show later, a picture still transparent) never
// hold the decoder back; a large one waiting does, until it is taken, so that no two large pictures
// wait in memory beside their textures.
TEST_F(ImageLoaderTest, SmallPicturesLeftWaitingDoNotHoldBackTheNextButALargeOneDoes) {
    for (const char* name : {"s1.png", "s2.png"}) {
        writeImage(name, 64, 64, [](int x, int y) {
            return engine::Color4B{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 255};
        });
    }
    engine::ImageLoader loader(kFormat, 1);
    const auto decodedSoon = [&loader](const char* key) {
        for (int i = 0; i < 500 && !loader.isDone(key); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return loader.isDone(key);
    };
    loader.request("s1.png", pathOf("s1.png"));
    ASSERT_TRUE(decodedSoon("s1.png"));
    loader.request("s2.png", pathOf("s2.png"));
    EXPECT_TRUE(decodedSoon("s2.png")) << "held back by a small picture nobody took";
    loader.request("a.png", pathOf("a.png"));
    ASSERT_TRUE(decodedSoon("a.png"));
    loader.request("b.png", pathOf("b.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(loader.isDone("b.png")) << "a large picture waits: the next is not started";
    engine::ImageLoader::Decoded taken;
    ASSERT_TRUE(loader.take("a.png", taken));
    SDL_FreeSurface(taken.surface);
    EXPECT_TRUE(decodedSoon("b.png")) << "started once the large one was taken";
}

// Whatever the PNG file's colour type, depth, interlacing or transparency, the picture decodes to the
// pixels SDL_image reads from it, converted to the renderer's format (and to RGBA, the window icon's).
TEST_F(ImageLoaderTest, EveryKindOfPngDecodesToThePixelsAnotherReaderFinds) {
    const PngKind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, 0},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, 0},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 0},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0},
        {"RGB, 16 bits, interlaced", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, 0},
        {"RGB, a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 1},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 0},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, 0},
        {"palette, translucent entries", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 40},
        {"palette, one transparent entry", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 1},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 0},
        {"grey, 2 bits", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 0},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 0},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = pathOf("kind.png");
        ASSERT_TRUE(writePngKind(path, kind, 37, 23));
        for (const std::uint32_t format : {kFormat, static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32)}) {
            engine::ImageLoader::Decoded decoded = engine::ImageLoader::decode(path, format);
            SDL_Surface* read = IMG_Load(path.c_str());
            ASSERT_NE(read, nullptr) << IMG_GetError();
            engine::ImageLoader::Decoded expected;
            expected.surface = SDL_ConvertSurfaceFormat(read, format, 0);
            SDL_FreeSurface(read);
            ASSERT_NE(decoded.surface, nullptr) << decoded.error;
            ASSERT_NE(expected.surface, nullptr);
            EXPECT_EQ(decoded.surface->format->format, format);
            EXPECT_EQ(decoded.surface->w, 37);
            EXPECT_EQ(decoded.surface->h, 23);
            EXPECT_TRUE(pixelsOf(decoded) == pixelsOf(expected));
            SDL_FreeSurface(decoded.surface);
            SDL_FreeSurface(expected.surface);
        }
    }
    // Files that are no PNG, or none at all, give their reason.
    folder.write("text.png", "just some text, long enough to be read as a header");
    for (const char* name : {"text.png", "nothing-here.png"}) {
        const engine::ImageLoader::Decoded decoded = engine::ImageLoader::decode(pathOf(name), kFormat);
        EXPECT_EQ(decoded.surface, nullptr);
        EXPECT_EQ(decoded.error.rfind("not a readable image (", 0), 0u) << decoded.error;
    }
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
        openFreshView(background);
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
        engine::TextureCache& cache = openFreshView(background);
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
