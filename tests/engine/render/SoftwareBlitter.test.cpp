/*
 * Checks a software blitter against SDL's own software renderer, which acts as the reference. Each
 * case in a table is drawn twice, once by each side, onto two identical freshly made backgrounds,
 * and the two results are then compared channel by channel. The helpers build the source picture,
 * the patterned background and the comparison. Both backgrounds must start equal and take the same
 * rectangle, colour, blend mode and clip, or the difference would say nothing about the blitter.
 */
#include "engine/render/SoftwareBlitter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The size of every surface here, and the loop bounds of the comparison. The background pattern
// relies on it too: red is x and green is y * 2, so a width above 256 or a height above 128 would
// spill a channel into the one above it.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A picture whose colours and alpha change by a level or two from texel to texel, so that two ways of
// sampling it that pick neighbouring texels still agree within a few levels.
std::vector<std::uint32_t> gentlePicture(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The channels are packed without masking, so each sum must stay below 256. For the 40
            // by 30 picture alpha peaks at 90 + 2 * 39 = 168 and red runs from 200 down to 171. A
            // width above 83 would push alpha out of the top byte. Colours are not multiplied by
            // alpha: the first texel has red 200 with alpha 90.
            const std::uint32_t a = static_cast<std::uint32_t>(90 + 2 * x);
            const std::uint32_t r = static_cast<std::uint32_t>(200 - y);
            const std::uint32_t g = static_cast<std::uint32_t>(60 + x + y / 2);
            const std::uint32_t b = static_cast<std::uint32_t>(120 + x / 2);
            pixels[static_cast<std::size_t>(y * width + x)] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return pixels;
}

// A window-like surface holding a pattern of its own.
SDL_Surface* backgroundSurface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The pitch is in bytes and may include padding, so it is divided by 4 to step rows in
            // 32-bit pixels instead of assuming kWidth.
            pixels[y * surface->pitch / 4 + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 1) << 16 |
                                                 static_cast<std::uint32_t>(y * 2) << 8 | 90u;
        }
    }
    return surface;
}

// The largest difference of any colour channel between two surfaces of the same size.
int largestDifference(const SDL_Surface* a, const SDL_Surface* b) {
    int largest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = static_cast<const std::uint32_t*>(a->pixels)[y * a->pitch / 4 + x];
            const std::uint32_t q = static_cast<const std::uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
            // Blue, green and red only; the top byte carries no colour in an XRGB surface. The
            // casts to int come before the subtraction because an unsigned difference such as 16 -
            // 32 would wrap instead of giving -16.
            for (int shift : {0, 8, 16}) {
                largest = std::max(largest, std::abs(static_cast<int>(p >> shift & 0xFF) -
                                                     static_cast<int>(q >> shift & 0xFF)));
            }
        }
    }
    return largest;
}

// Every pixel drawn by the blitter is what SDL's software renderer draws for the same quad, within
// three levels: a picture scaled up and down, mirrored, tinted, see-through, added, and fills.
TEST(SoftwareBlitterTest, DrawsWhatSdlsSoftwareRendererDrawsForScaledTintedAndSeeThroughQuads) {
    const int pictureWidth = 40;
    const int pictureHeight = 30;
    const std::vector<std::uint32_t> picture = gentlePicture(pictureWidth, pictureHeight);
    struct Case {
        const char* what;
        SDL_Rect place;
        bool mirrored;
        SDL_Color colour;
        bool additive;
        bool fill;
        SDL_Rect clip;
    };
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    // The scales differ on purpose of coverage: 40 by 30 becomes 100 by 75 (2.5 times) or 24 by 18
    // (0.6 times), while the tinted case stays 1 to 1. The clipped case spans x -20 to 100 and y
    // 60 to 150; its clip leaves x 8 to 100 and y 70 to 110.
    const Case cases[] = {
        {"scaled up", {10, 12, 100, 75}, false, {255, 255, 255, 255}, false, false, whole},
        {"scaled down", {30, 20, 24, 18}, false, {255, 255, 255, 255}, false, false, whole},
        {"mirrored and half-transparent", {5, 5, 60, 45}, true, {255, 255, 255, 128}, false, false, whole},
        {"tinted", {20, 30, 40, 30}, false, {200, 120, 60, 255}, false, false, whole},
        {"added", {50, 40, 80, 60}, false, {255, 255, 255, 200}, true, false, whole},
        {"past the edges and clipped",
         {-20, 60, 120, 90},
         false,
         {255, 255, 255, 255},
         false,
         false,
         {8, 70, 100, 40}},
        {"a see-through fill", {0, 0, kWidth, kHeight}, false, {10, 20, 30, 100}, false, true, whole},
        {"an added fill", {30, 30, 50, 50}, false, {90, 60, 30, 120}, true, true, whole},
    };
    // One blitter serves all the textured cases, so anything it kept from one call would have to
    // suit the next, which may differ in size and tint.
    engine::SoftwareBlitter blitter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* ours = backgroundSurface();
        SDL_Surface* sdls = backgroundSurface();
        engine::SoftwareBlitter::Quad quad;
        quad.left = c.place.x;
        quad.top = c.place.y;
        // Right and bottom are the edges just past the last pixel: x 10 with width 100 gives 110.
        quad.right = c.place.x + c.place.w;
        quad.bottom = c.place.y + c.place.h;
        // Mirroring swaps the horizontal texture coordinates, so the picture is read from right to
        // left while the quad's left edge stays left of its right edge.
        quad.uLeft = c.mirrored ? 1.0f : 0.0f;
        quad.uRight = c.mirrored ? 0.0f : 1.0f;
        quad.r = c.colour.r;
        quad.g = c.colour.g;
        quad.b = c.colour.b;
        quad.a = c.colour.a;
        if (c.fill) {
            engine::SoftwareBlitter::fill(ours, c.clip, quad, c.additive);
        } else {
            blitter.blit(picture.data(), pictureWidth * 4, pictureWidth, pictureHeight, ours, c.clip, quad,
                         c.additive);
        }

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, &c.clip);
        const SDL_BlendMode blend = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (c.fill) {
            SDL_SetRenderDrawBlendMode(renderer, blend);
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRect(renderer, &c.place);
        } else {
            SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STATIC, pictureWidth, pictureHeight);
            SDL_UpdateTexture(texture, nullptr, picture.data(), pictureWidth * 4);
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureColorMod(texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(texture, c.colour.a);
            SDL_RenderCopyEx(renderer, texture, nullptr, &c.place, 0, nullptr,
                             c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            SDL_DestroyTexture(texture);
        }
        // SDL may queue draw calls, so the flush makes sure they have reached the surface before
        // it is compared. The renderer draws into that surface and so must be destroyed before the
        // surface is freed.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);

        EXPECT_LE(largestDifference(ours, sdls), 3);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
}

} // namespace
