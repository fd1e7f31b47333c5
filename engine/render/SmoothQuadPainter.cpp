#include "engine/render/SmoothQuadPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

// A rendering is at most this many pixels (1 MiB); a larger turned quad is left to SDL.
constexpr int kMostPixels = 512 * 512;
constexpr std::size_t kMostRenderings = 128;
constexpr std::size_t kMostRenderingBytes = 4u << 20;
constexpr std::size_t kMostPictures = 16;
constexpr std::size_t kMostPictureBytes = 4u << 20;

bool sameColour(const SDL_Color& p, const SDL_Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

bool isAxisAligned(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& d) {
    return (a.y == b.y && a.x == d.x) || (a.x == b.x && a.y == d.y);
}

// Within a thousandth of a pixel of it: a quarter or half turn whose cosine or sine came out a hair
// off zero.
bool isNearlyAxisAligned(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& d) {
    const auto same = [](float p, float q) { return std::abs(p - q) <= 1e-3f; };
    return (same(a.y, b.y) && same(a.x, d.x)) || (same(a.x, b.x) && same(a.y, d.y));
}

float clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

} // namespace

bool SmoothQuadPainter::Key::operator==(const Key& other) const {
    return serial == other.serial && onPixels == other.onPixels &&
           std::memcmp(texel, other.texel, sizeof texel) == 0 &&
           std::memcmp(edges, other.edges, sizeof edges) == 0 &&
           std::memcmp(fraction, other.fraction, sizeof fraction) == 0;
}

SmoothQuadPainter::SmoothQuadPainter(SDL_Renderer* renderer) : _renderer(renderer) {}

SmoothQuadPainter::~SmoothQuadPainter() {
    clear();
}

void SmoothQuadPainter::clear() {
    for (Rendering& rendering : _renderings) {
        SDL_DestroyTexture(rendering.texture);
    }
    _renderings.clear();
    _pictures.clear();
    _scratch.clear();
    _scratch.shrink_to_fit();
}

std::size_t SmoothQuadPainter::getBytes() const {
    std::size_t bytes = 0;
    for (const Rendering& rendering : _renderings) {
        bytes += static_cast<std::size_t>(rendering.capacityWidth) *
                 static_cast<std::size_t>(rendering.capacityHeight) * 4;
    }
    for (const Picture& picture : _pictures) {
        bytes += picture.pixels.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

void SmoothQuadPainter::endFrame(std::uint64_t frame) {
    _frame = frame;
    letGoOfUnused();
}

void SmoothQuadPainter::letGoOfUnused() {
    // Drawn in none of the last three frames: a quad that stands still is drawn again from its
    // rendering, and one that changes is resampled anyway.
    const auto unused = [this](std::uint64_t lastFrame) { return lastFrame + 2 < _frame; };
    for (auto r = _renderings.begin(); r != _renderings.end();) {
        if (unused(r->lastFrame)) {
            SDL_DestroyTexture(r->texture);
            r = _renderings.erase(r);
        } else {
            ++r;
        }
    }
    _pictures.erase(std::remove_if(_pictures.begin(), _pictures.end(),
                                   [&](const Picture& picture) { return unused(picture.lastFrame); }),
                    _pictures.end());
}

bool SmoothQuadPainter::takes(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                              const SDL_Vertex& d) {
    if (!sameColour(a.color, b.color) || !sameColour(a.color, c.color) || !sameColour(a.color, d.color)) {
        return false;
    }
    // A parallelogram: the diagonals share their middle, on screen and in the picture.
    const auto near = [](float p, float q) { return std::abs(p - q) <= 1e-3f * (1 + std::abs(p)); };
    if (!near(a.position.x + c.position.x, b.position.x + d.position.x) ||
        !near(a.position.y + c.position.y, b.position.y + d.position.y) ||
        !near(a.tex_coord.x + c.tex_coord.x, b.tex_coord.x + d.tex_coord.x) ||
        !near(a.tex_coord.y + c.tex_coord.y, b.tex_coord.y + d.tex_coord.y)) {
        return false;
    }
    const float e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
    const float e2x = d.position.x - a.position.x, e2y = d.position.y - a.position.y;
    if (std::abs(e1x * e2y - e1y * e2x) < 0.25f) {
        return false; // too thin to be worth it, or a line
    }
    if (isAxisAligned(a.position, b.position, d.position)) {
        // Unturned or mirrored, SDL blits it, smoothly. A quarter turn (u running down the screen or
        // v across it) SDL would sample at the nearest texel, as it would a quad a hair off the axes.
        const bool uAlongY =
            a.position.x == b.position.x ? a.tex_coord.x != b.tex_coord.x : a.tex_coord.x != d.tex_coord.x;
        if (!uAlongY) {
            return false;
        }
    }
    // The rendering of any turn of the quad fits a square of its diagonal.
    const float side = std::sqrt(e1x * e1x + e1y * e1y + e2x * e2x + e2y * e2y) + 4;
    return side * side <= static_cast<float>(kMostPixels);
}

bool SmoothQuadPainter::draw(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex& a,
                             const SDL_Vertex& b, const SDL_Vertex& d, int blendMode, std::uint64_t frame) {
    _frame = frame;
    int textureWidth = 0;
    int textureHeight = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0) {
        return false;
    }
    Key key{};
    key.serial = serial;
    key.onPixels = isNearlyAxisAligned(a.position, b.position, d.position);
    SDL_FPoint pa = a.position, pb = b.position, pd = d.position;
    if (key.onPixels) {
        // As the renderer's blits do: corners on whole pixels, neighbours sharing their edges.
        for (SDL_FPoint* p : {&pa, &pb, &pd}) {
            p->x = std::round(p->x);
            p->y = std::round(p->y);
        }
    }
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    const float texel[6] = {a.tex_coord.x * w, a.tex_coord.y * h, b.tex_coord.x * w,
                            b.tex_coord.y * h, d.tex_coord.x * w, d.tex_coord.y * h};
    std::copy(texel, texel + 6, key.texel);
    const float edges[4] = {pb.x - pa.x, pb.y - pa.y, pd.x - pa.x, pd.y - pa.y};
    std::copy(edges, edges + 4, key.edges);
    const float originX = std::floor(pa.x);
    const float originY = std::floor(pa.y);
    key.fraction[0] = pa.x - originX;
    key.fraction[1] = pa.y - originY;

    ++_tick;
    Rendering* rendering = nullptr;
    for (Rendering& candidate : _renderings) {
        if (candidate.key == key) {
            rendering = &candidate;
            break;
        }
    }
    const bool found = rendering != nullptr;
    if (!found) {
        rendering = render(texture, key);
        if (!rendering) {
            return false;
        }
    }
    rendering->lastUsed = _tick;
    rendering->lastFrame = frame;
    rendering->drawnAgain = found;
    SDL_SetTextureBlendMode(rendering->texture, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetTextureColorMod(rendering->texture, a.color.r, a.color.g, a.color.b);
    SDL_SetTextureAlphaMod(rendering->texture, a.color.a);
    const SDL_Rect source{0, 0, rendering->width, rendering->height};
    const SDL_Rect target{static_cast<int>(originX) + rendering->left,
                          static_cast<int>(originY) + rendering->top, rendering->width, rendering->height};
    return SDL_RenderCopy(_renderer, rendering->texture, &source, &target) == 0;
}

SmoothQuadPainter::Rendering* SmoothQuadPainter::render(SDL_Texture* texture, const Key& key) {
    // The corners, in pixels from the whole pixel of the first.
    const float ax = key.fraction[0], ay = key.fraction[1];
    const float xs[4] = {ax, ax + key.edges[0], ax + key.edges[0] + key.edges[2], ax + key.edges[2]};
    const float ys[4] = {ay, ay + key.edges[1], ay + key.edges[1] + key.edges[3], ay + key.edges[3]};
    // Coverage fades over half a pixel either side of an edge.
    const float margin = key.onPixels ? 0.0f : 1.0f;
    const int left = static_cast<int>(std::floor(*std::min_element(xs, xs + 4) - margin));
    const int top = static_cast<int>(std::floor(*std::min_element(ys, ys + 4) - margin));
    const int right = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4) + margin));
    const int bottom = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) + margin));
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0 || width * height > kMostPixels) {
        return nullptr;
    }
    // The part of the texture the quad shows.
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const float us[4] = {key.texel[0], key.texel[2], key.texel[2] + key.texel[4] - key.texel[0],
                         key.texel[4]};
    const float vs[4] = {key.texel[1], key.texel[3], key.texel[3] + key.texel[5] - key.texel[1],
                         key.texel[5]};
    constexpr float kSlack = 1e-3f;
    const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(us, us + 4) + kSlack)));
    const int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(vs, vs + 4) + kSlack)));
    const int x1 =
        std::min(textureWidth, static_cast<int>(std::ceil(*std::max_element(us, us + 4) - kSlack)));
    const int y1 =
        std::min(textureHeight, static_cast<int>(std::ceil(*std::max_element(vs, vs + 4) - kSlack)));
    if (x1 <= x0 || y1 <= y0) {
        return nullptr;
    }
    const Picture* picture = pictureFor(texture, key.serial, x0, y0, x1 - x0, y1 - y0);
    if (!picture) {
        return nullptr;
    }
    resample(*picture, key, left, top, width, height);
    // A turned quad's texture is made large enough for the quad turned any way.
    int least = 0;
    if (!key.onPixels) {
        const float diagonal = std::sqrt(key.edges[0] * key.edges[0] + key.edges[1] * key.edges[1] +
                                         key.edges[2] * key.edges[2] + key.edges[3] * key.edges[3]);
        least = std::min(512, static_cast<int>(std::ceil(diagonal)) + 3);
    }
    Rendering* slot = slotFor(width, height, least, least);
    if (!slot) {
        return nullptr;
    }
    const SDL_Rect area{0, 0, width, height};
    if (SDL_UpdateTexture(slot->texture, &area, _scratch.data(), width * 4) != 0) {
        slot->key.serial = 0; // holds nothing usable
        return nullptr;
    }
    slot->key = key;
    slot->width = width;
    slot->height = height;
    slot->left = left;
    slot->top = top;
    return slot;
}

void SmoothQuadPainter::resample(const Picture& picture, const Key& key, int left, int top, int width,
                                 int height) {
    _scratch.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const float e1x = key.edges[0], e1y = key.edges[1], e2x = key.edges[2], e2y = key.edges[3];
    const float det = e1x * e2y - e1y * e2x;
    // s runs 0 to 1 along the first edge, t along the second, each by a fixed step from one column
    // to the next; a pixel's distance to the edges where s (or t) is 0 or 1 is s (or t) times these.
    const float sPixels = std::abs(det) / std::sqrt(e2x * e2x + e2y * e2y);
    const float tPixels = std::abs(det) / std::sqrt(e1x * e1x + e1y * e1y);
    const float sStep = e2y / det;
    const float tStep = -e1y / det;
    // Coverage fades out half a pixel beyond an edge; a quad on whole pixels covers its pixels whole.
    const float sReach = key.onPixels ? 0.0f : 0.5f / sPixels;
    const float tReach = key.onPixels ? 0.0f : 0.5f / tPixels;
    // Texels of the part read back, along s and along t, from the first texel's centre.
    const float ux = key.texel[0] - static_cast<float>(picture.x) - 0.5f;
    const float uy = key.texel[1] - static_cast<float>(picture.y) - 0.5f;
    const float sx = key.texel[2] - key.texel[0], sy = key.texel[3] - key.texel[1];
    const float tx = key.texel[4] - key.texel[0], ty = key.texel[5] - key.texel[1];
    const int lastX = picture.width - 1;
    const int lastY = picture.height - 1;
    const std::uint32_t* texels = picture.pixels.data();
    // 255 / alpha in 16.16, to take the alpha back out of the colours.
    static const auto unmultiply = [] {
        std::vector<std::uint32_t> table(256, 0);
        for (std::uint32_t alpha = 1; alpha < 256; ++alpha) {
            table[alpha] = (255u << 16) / alpha;
        }
        return table;
    }();
    const auto floorOf = [](float v) {
        const int i = static_cast<int>(v);
        return v < static_cast<float>(i) ? i - 1 : i;
    };
    // Narrows [first, last] to the columns where v0 + step * column lies within (low, high).
    const auto narrow = [](float v0, float step, float low, float high, float& first, float& last) {
        if (step > 0) {
            first = std::max(first, (low - v0) / step);
            last = std::min(last, (high - v0) / step);
        } else if (step < 0) {
            first = std::max(first, (high - v0) / step);
            last = std::min(last, (low - v0) / step);
        } else if (v0 <= low || v0 >= high) {
            last = -1;
        }
    };
    constexpr std::uint32_t kLanes = 0x00ff00ffu;
    for (int row = 0; row < height; ++row) {
        const float px = static_cast<float>(left) + 0.5f - key.fraction[0];
        const float py = static_cast<float>(top + row) + 0.5f - key.fraction[1];
        const float s0 = (e2y * px - e2x * py) / det;
        const float t0 = (e1x * py - e1y * px) / det;
        float first = 0;
        float last = static_cast<float>(width - 1);
        narrow(s0, sStep, -sReach, 1 + sReach, first, last);
        narrow(t0, tStep, -tReach, 1 + tReach, first, last);
        if (last < first) {
            continue;
        }
        const int begin = std::max(0, static_cast<int>(std::floor(first)));
        const int end = std::min(width - 1, static_cast<int>(std::ceil(last)));
        std::uint32_t* out =
            _scratch.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int column = begin; column <= end; ++column) {
            const float c = static_cast<float>(column);
            const float s = s0 + sStep * c;
            const float t = t0 + tStep * c;
            std::uint32_t coverage = 256;
            if (key.onPixels) {
                if (s <= 0 || s >= 1 || t <= 0 || t >= 1) {
                    continue;
                }
            } else {
                const float share = clamp01(0.5f + s * sPixels) * clamp01(0.5f + (1 - s) * sPixels) *
                                    clamp01(0.5f + t * tPixels) * clamp01(0.5f + (1 - t) * tPixels);
                coverage = static_cast<std::uint32_t>(share * 256 + 0.5f);
                if (coverage == 0) {
                    continue;
                }
            }
            // Bilinear over premultiplied texels, the picture's edge texels held beyond it: weights
            // in 256ths, two channels a word.
            const float fx = ux + s * sx + t * tx;
            const float fy = uy + s * sy + t * ty;
            const int cellX = floorOf(fx);
            const int cellY = floorOf(fy);
            const auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(cellX)) * 256);
            const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(cellY)) * 256);
            const int xa = std::clamp(cellX, 0, lastX);
            const int xb = std::clamp(cellX + 1, 0, lastX);
            const std::uint32_t* rowA = texels + std::clamp(cellY, 0, lastY) * picture.width;
            const std::uint32_t* rowB = texels + std::clamp(cellY + 1, 0, lastY) * picture.width;
            const std::uint32_t w00 = (256 - wx) * (256 - wy) >> 8;
            const std::uint32_t w10 = wx * (256 - wy) >> 8;
            const std::uint32_t w01 = (256 - wx) * wy >> 8;
            const std::uint32_t w11 = 256 - w00 - w10 - w01;
            const std::uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
            const std::uint32_t redBlue =
                ((p00 & kLanes) * w00 + (p10 & kLanes) * w10 + (p01 & kLanes) * w01 + (p11 & kLanes) * w11) >>
                    8 &
                kLanes;
            const std::uint32_t alphaGreen = ((p00 >> 8 & kLanes) * w00 + (p10 >> 8 & kLanes) * w10 +
                                              (p01 >> 8 & kLanes) * w01 + (p11 >> 8 & kLanes) * w11) >>
                                                 8 &
                                             kLanes;
            const std::uint32_t alpha = alphaGreen >> 16;
            if (alpha == 0) {
                continue;
            }
            const std::uint32_t back = unmultiply[alpha];
            const auto channel = [back](std::uint32_t premultiplied) {
                return std::min(255u, (premultiplied * back + 32768) >> 16);
            };
            out[column] = ((alpha * coverage + 128) >> 8) << 24 | channel(redBlue >> 16) << 16 |
                          channel(alphaGreen & 0xff) << 8 | channel(redBlue & 0xff);
        }
    }
}

const SmoothQuadPainter::Picture* SmoothQuadPainter::pictureFor(SDL_Texture* texture, std::uint64_t serial,
                                                                int x, int y, int width, int height) {
    for (Picture& picture : _pictures) {
        if (picture.serial == serial && picture.x == x && picture.y == y && picture.width == width &&
            picture.height == height) {
            picture.lastUsed = _tick;
            picture.lastFrame = _frame;
            return &picture;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > kMostPictureBytes) {
        return nullptr;
    }
    // Room first, the least recently used going.
    const auto held = [this] {
        std::size_t total = 0;
        for (const Picture& picture : _pictures) {
            total += picture.pixels.size() * sizeof(std::uint32_t);
        }
        return total;
    };
    while (!_pictures.empty() && (_pictures.size() >= kMostPictures || held() + bytes > kMostPictureBytes)) {
        _pictures.erase(
            std::min_element(_pictures.begin(), _pictures.end(),
                             [](const Picture& p, const Picture& q) { return p.lastUsed < q.lastUsed; }));
    }
    // Copied unblended onto a target of its own and read back, as the texture holds it.
    SDL_Texture* copy =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) {
        return nullptr;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 red = 255, green = 255, blue = 255, alpha = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &red, &green, &blue);
    SDL_GetTextureAlphaMod(texture, &alpha);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    Picture picture{serial, x, y, width, height, {}, _tick, _frame};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const SDL_Rect part{x, y, width, height};
    const bool read = SDL_SetRenderTarget(_renderer, copy) == 0 &&
                      SDL_RenderCopy(_renderer, texture, &part, nullptr) == 0 &&
                      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           picture.pixels.data(), width * 4) == 0;
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, red, green, blue);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_DestroyTexture(copy);
    if (!read) {
        return nullptr;
    }
    // The colours multiplied by the alpha, for filtering.
    for (std::uint32_t& texel : picture.pixels) {
        const std::uint32_t opacity = texel >> 24;
        const auto times = [opacity](std::uint32_t channel) { return (channel * opacity + 127) / 255; };
        texel = opacity << 24 | times(texel >> 16 & 0xff) << 16 | times(texel >> 8 & 0xff) << 8 |
                times(texel & 0xff);
    }
    _pictures.push_back(std::move(picture));
    return &_pictures.back();
}

SmoothQuadPainter::Rendering* SmoothQuadPainter::slotFor(int width, int height, int leastWidth,
                                                         int leastHeight) {
    const auto fits = [&](const Rendering& r) {
        return r.capacityWidth >= width && r.capacityHeight >= height;
    };
    const auto older = [](const Rendering& p, const Rendering& q) { return p.lastUsed < q.lastUsed; };
    const auto bytesHeld = [this] {
        std::size_t total = 0;
        for (const Rendering& r : _renderings) {
            total +=
                static_cast<std::size_t>(r.capacityWidth) * static_cast<std::size_t>(r.capacityHeight) * 4;
        }
        return total;
    };
    // Written over, the least recently used first: one that fits and was drawn in neither this frame
    // nor the last; else one drawn only once and not in this frame (a quad turning from frame to frame
    // keeps one texture, and a still one, drawn again, keeps its own).
    Rendering* oldest = nullptr;
    Rendering* stale = nullptr;
    Rendering* once = nullptr;
    for (Rendering& r : _renderings) {
        if (!fits(r)) {
            continue;
        }
        const auto pick = [&r, &older](Rendering*& best) {
            if (!best || older(r, *best)) {
                best = &r;
            }
        };
        pick(oldest);
        if (r.lastFrame + 1 < _frame) {
            pick(stale);
        } else if (!r.drawnAgain && r.lastFrame < _frame) {
            pick(once);
        }
    }
    if (stale || once) {
        return stale ? stale : once;
    }
    // Otherwise a new texture, rounded up so that others fit.
    const int capacityWidth = (std::max(width, leastWidth) + 15) / 16 * 16;
    const int capacityHeight = (std::max(height, leastHeight) + 15) / 16 * 16;
    const std::size_t bytes =
        static_cast<std::size_t>(capacityWidth) * static_cast<std::size_t>(capacityHeight) * 4;
    if (oldest && (_renderings.size() >= kMostRenderings || bytesHeld() + bytes > kMostRenderingBytes)) {
        return oldest;
    }
    // Those too small for it that have not been drawn lately go (a quad growing frame by frame keeps
    // no trail of its smaller renderings).
    for (auto r = _renderings.begin(); r != _renderings.end();) {
        if (r->lastFrame + 1 < _frame) {
            SDL_DestroyTexture(r->texture);
            r = _renderings.erase(r);
        } else {
            ++r;
        }
    }
    while (!_renderings.empty() &&
           (_renderings.size() >= kMostRenderings || bytesHeld() + bytes > kMostRenderingBytes)) {
        const auto gone = std::min_element(_renderings.begin(), _renderings.end(), older);
        SDL_DestroyTexture(gone->texture);
        _renderings.erase(gone);
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             capacityWidth, capacityHeight);
    if (!texture) {
        return nullptr;
    }
    _renderings.push_back(
        Rendering{Key{}, texture, capacityWidth, capacityHeight, 0, 0, 0, 0, _tick, _frame, false});
    return &_renderings.back();
}

} // namespace engine
