#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The pixel range of quad within clip and the surface; false when it is empty.
bool spanOf(const SDL_Surface* surface, const SDL_Rect& clip, const SoftwareBlitter::Quad& quad, int& x0,
            int& y0, int& x1, int& y1) {
    x0 = std::max({quad.left, clip.x, 0});
    y0 = std::max({quad.top, clip.y, 0});
    x1 = std::min({quad.right, clip.x + clip.w, surface->w});
    y1 = std::min({quad.bottom, clip.y + clip.h, surface->h});
    return x0 < x1 && y0 < y1;
}

// The texel under the middle of pixel i of a span from `from` to `to` pixels whose edges sample a
// and b (texture coordinates), of a picture `size` texels across.
int texelAt(int i, int from, int to, float a, float b, int size) {
    const double t = (static_cast<double>(i) + 0.5 - from) / (to - from);
    const int texel = static_cast<int>(std::floor((a + (b - a) * t) * size));
    return std::clamp(texel, 0, size - 1);
}

// x / 255, rounded (x at most 65025): the same steps as the four-pixel loops below, so that a pixel
// comes out the same whichever loop draws it.
inline std::uint32_t divideBy255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel of source (its colour multiplied by tint, alpha by tint's alpha) laid over, or added
// to, target.
inline std::uint32_t blendOne(std::uint32_t source, std::uint32_t target, const std::uint32_t tint[4],
                              bool modulate, bool additive, bool keepsAlpha) {
    std::uint32_t s[4], d[4];
    for (int c = 0; c < 4; ++c) {
        s[c] = source >> (8 * c) & 0xFF;
        d[c] = target >> (8 * c) & 0xFF;
        if (modulate) {
            s[c] = divideBy255(s[c] * tint[c]);
        }
    }
    const std::uint32_t alpha = s[3];
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        std::uint32_t v;
        if (additive) {
            v = std::min(d[c] + divideBy255(s[c] * alpha), 255u);
        } else {
            v = divideBy255((c == 3 ? 255 : s[c]) * alpha + d[c] * (255 - alpha));
        }
        out |= v << (8 * c);
    }
    return keepsAlpha || additive ? out : out | 0xFF000000u;
}

#if defined(__SSE2__)
// x / 255, rounded, in each 16-bit lane (x at most 65025).
inline __m128i divideBy255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes, for two pixels widened to 16 bits a channel.
inline __m128i alphaLanes(__m128i wide) {
    wide = _mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3));
}

// Lays two widened source pixels (alpha in their top lanes, which come out as the alpha laid over
// the target's) over two widened target pixels, or adds them.
inline __m128i blendWide(__m128i source, __m128i target, __m128i alpha, bool additive) {
    if (additive) {
        return _mm_add_epi16(target, divideBy255(_mm_mullo_epi16(source, alpha)));
    }
    const __m128i opaqueTop = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    source = _mm_or_si128(_mm_andnot_si128(_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), source), opaqueTop);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return divideBy255(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(target, keep)));
}

// Four pixels of source laid over (or added to) four of target, the source's colour multiplied by
// tint and its alpha by tint's alpha lanes (all 255 for none).
inline __m128i blendFour(__m128i source, __m128i target, __m128i tint, bool tinted, bool modulated,
                         bool additive) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sourceLow = _mm_unpacklo_epi8(source, zero);
    __m128i sourceHigh = _mm_unpackhi_epi8(source, zero);
    if (tinted || modulated) {
        sourceLow = divideBy255(_mm_mullo_epi16(sourceLow, tint));
        sourceHigh = divideBy255(_mm_mullo_epi16(sourceHigh, tint));
    }
    const __m128i low =
        blendWide(sourceLow, _mm_unpacklo_epi8(target, zero), alphaLanes(sourceLow), additive);
    const __m128i high =
        blendWide(sourceHigh, _mm_unpackhi_epi8(target, zero), alphaLanes(sourceHigh), additive);
    return _mm_packus_epi16(low, high);
}
#endif

} // namespace

bool SoftwareBlitter::drawsInto(const SDL_Surface* surface) {
    return surface && surface->pixels &&
           (surface->format->format == SDL_PIXELFORMAT_XRGB8888 ||
            surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void SoftwareBlitter::blit(const std::uint32_t* pixels, int pitch, int width, int height,
                           SDL_Surface* surface, const SDL_Rect& clip, const Quad& quad, bool additive) {
    int x0, y0, x1, y1;
    if (!pixels || width <= 0 || height <= 0 || !spanOf(surface, clip, quad, x0, y0, x1, y1)) {
        return;
    }
    _columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        _columns[static_cast<std::size_t>(x - x0)] =
            texelAt(x, quad.left, quad.right, quad.uLeft, quad.uRight, width);
    }
    const unsigned modR = quad.r, modG = quad.g, modB = quad.b, modA = quad.a;
    const bool tinted = modR != 255 || modG != 255 || modB != 255;
    const bool keepsAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const std::uint32_t tintLanes[4] = {modB, modG, modR, modA};
    for (int y = y0; y < y1; ++y) {
        const int row = texelAt(y, quad.top, quad.bottom, quad.vTop, quad.vBottom, height);
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch);
        auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * surface->pitch) +
                       x0;
        const int* column = _columns.data();
        int x = 0;
#if defined(__SSE2__)
        const __m128i tint =
            _mm_set_epi16(static_cast<short>(modA), static_cast<short>(modR), static_cast<short>(modG),
                          static_cast<short>(modB), static_cast<short>(modA), static_cast<short>(modR),
                          static_cast<short>(modG), static_cast<short>(modB));
        for (; x + 4 <= x1 - x0; x += 4) {
            const __m128i four = _mm_set_epi32(
                static_cast<int>(source[column[x + 3]]), static_cast<int>(source[column[x + 2]]),
                static_cast<int>(source[column[x + 1]]), static_cast<int>(source[column[x]]));
            auto* at = reinterpret_cast<__m128i*>(target + x);
            const __m128i blended = blendFour(four, _mm_loadu_si128(at), tint, tinted, modA != 255, additive);
            if (keepsAlpha || additive) {
                _mm_storeu_si128(at, blended);
            } else {
                _mm_storeu_si128(at, _mm_or_si128(blended, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
            }
        }
#endif
        for (; x < x1 - x0; ++x) {
            target[x] = blendOne(source[column[x]], target[x], tintLanes, tinted || modA != 255, additive,
                                 keepsAlpha);
        }
    }
}

void SoftwareBlitter::fill(SDL_Surface* surface, const SDL_Rect& clip, const Quad& quad, bool additive) {
    int x0, y0, x1, y1;
    if (!spanOf(surface, clip, quad, x0, y0, x1, y1)) {
        return;
    }
    const std::uint32_t alpha = quad.a;
    const std::uint32_t colour =
        (static_cast<std::uint32_t>(quad.r) << 16) | (static_cast<std::uint32_t>(quad.g) << 8) | quad.b;
    const bool keepsAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const std::uint32_t noTintLanes[4] = {255, 255, 255, 255};
    for (int y = y0; y < y1; ++y) {
        auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * surface->pitch) +
                       x0;
        int x = 0;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour | alpha << 24));
        const __m128i noTint = _mm_set1_epi16(255);
        for (; x + 4 <= x1 - x0; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(target + x);
            const __m128i blended = blendFour(four, _mm_loadu_si128(at), noTint, false, false, additive);
            _mm_storeu_si128(at, keepsAlpha || additive
                                     ? blended
                                     : _mm_or_si128(blended, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
        }
#endif
        for (; x < x1 - x0; ++x) {
            target[x] = blendOne(colour | alpha << 24, target[x], noTintLanes, false, additive, keepsAlpha);
        }
    }
}

} // namespace engine
