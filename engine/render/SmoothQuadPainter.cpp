#include "engine/render/SmoothQuadPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

// A rendering is at most this many pixels (1 MiB); a larger turned quad is left to SDL.
constexpr int kMostPixels = 512 * 512;
constexpr std::size_t kMostRenderings = 48;
constexpr std::size_t kMostRenderingBytes = 4u << 20;
constexpr std::size_t kMostPictures = 16;
constexpr std::size_t kMostPictureBytes = 4u << 20;

bool sameColour(const SDL_Color& p, const SDL_Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

bool isAxisAligned(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& d) {
    return (a.y == b.y && a.x == d.x) || (a.x == b.x && a.y == d.y);
}

float clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

std::uint32_t argb(float a, float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::min(255.0f, v))); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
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
        // Unturned or a half turn: SDL blits it, smoothly. A quarter turn (u running down the screen
        // or v across it) SDL would sample at the nearest texel.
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
    key.onPixels = isAxisAligned(a.position, b.position, d.position);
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
    if (!rendering) {
        rendering = render(texture, key);
        if (!rendering) {
            return false;
        }
    }
    rendering->lastUsed = _tick;
    rendering->lastFrame = frame;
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
    // s runs 0 to 1 along the first edge, t along the second; a pixel's distance to the edges where s
    // (or t) is 0 or 1 is s (or t) times these.
    const float sPixels = std::abs(det) / std::sqrt(e2x * e2x + e2y * e2y);
    const float tPixels = std::abs(det) / std::sqrt(e1x * e1x + e1y * e1y);
    // Texels of the part read back, along s and along t.
    const float ux = key.texel[0] - static_cast<float>(picture.x);
    const float uy = key.texel[1] - static_cast<float>(picture.y);
    const float sx = key.texel[2] - key.texel[0], sy = key.texel[3] - key.texel[1];
    const float tx = key.texel[4] - key.texel[0], ty = key.texel[5] - key.texel[1];
    const int lastX = picture.width - 1;
    const int lastY = picture.height - 1;
    const std::uint32_t* pixels = picture.pixels.data();
    for (int row = 0; row < height; ++row) {
        const float py = static_cast<float>(top + row) + 0.5f - key.fraction[1];
        for (int column = 0; column < width; ++column) {
            const float px = static_cast<float>(left + column) + 0.5f - key.fraction[0];
            const float s = (e2y * px - e2x * py) / det;
            const float t = (e1x * py - e1y * px) / det;
            float coverage;
            if (key.onPixels) {
                coverage = s > 0 && s < 1 && t > 0 && t < 1 ? 1.0f : 0.0f;
            } else {
                coverage = clamp01(0.5f + s * sPixels) * clamp01(0.5f + (1 - s) * sPixels) *
                           clamp01(0.5f + t * tPixels) * clamp01(0.5f + (1 - t) * tPixels);
            }
            if (coverage <= 0) {
                continue;
            }
            // Bilinear, the picture's edge texels held beyond it, colours weighted by their alpha.
            const float fx = ux + s * sx + t * tx - 0.5f;
            const float fy = uy + s * sy + t * ty - 0.5f;
            const float cellX = std::floor(fx);
            const float cellY = std::floor(fy);
            const float wx = fx - cellX;
            const float wy = fy - cellY;
            const int xa = std::clamp(static_cast<int>(cellX), 0, lastX);
            const int xb = std::clamp(static_cast<int>(cellX) + 1, 0, lastX);
            const int ya = std::clamp(static_cast<int>(cellY), 0, lastY);
            const int yb = std::clamp(static_cast<int>(cellY) + 1, 0, lastY);
            const std::uint32_t texels[4] = {pixels[ya * picture.width + xa], pixels[ya * picture.width + xb],
                                             pixels[yb * picture.width + xa],
                                             pixels[yb * picture.width + xb]};
            const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            float alpha = 0, red = 0, green = 0, blue = 0;
            for (int i = 0; i < 4; ++i) {
                const float weighted = weights[i] * static_cast<float>(texels[i] >> 24);
                alpha += weighted;
                red += weighted * static_cast<float>((texels[i] >> 16) & 0xff);
                green += weighted * static_cast<float>((texels[i] >> 8) & 0xff);
                blue += weighted * static_cast<float>(texels[i] & 0xff);
            }
            if (alpha <= 0) {
                continue;
            }
            _scratch[static_cast<std::size_t>(row * width + column)] =
                argb(alpha * coverage, red / alpha, green / alpha, blue / alpha);
        }
    }
}

const SmoothQuadPainter::Picture* SmoothQuadPainter::pictureFor(SDL_Texture* texture, std::uint64_t serial,
                                                                int x, int y, int width, int height) {
    for (Picture& picture : _pictures) {
        if (picture.serial == serial && picture.x == x && picture.y == y && picture.width == width &&
            picture.height == height) {
            picture.lastUsed = _tick;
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
    Picture picture{serial, x, y, width, height, {}, _tick};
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
    // One that fits and was not drawn in this frame or the last is written over: a quad turning from
    // frame to frame takes turns between two.
    Rendering* oldest = nullptr;
    for (Rendering& r : _renderings) {
        if (fits(r) && (!oldest || older(r, *oldest))) {
            oldest = &r;
        }
    }
    if (oldest && oldest->lastFrame + 1 < _frame) {
        return oldest;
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
        Rendering{Key{}, texture, capacityWidth, capacityHeight, 0, 0, 0, 0, _tick, _frame});
    return &_renderings.back();
}

} // namespace engine
