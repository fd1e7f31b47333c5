#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/Drawable.h"
#include "engine/render/ScreenFitting.h"
#include "engine/render/SmoothQuadPainter.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

std::uint32_t pickFastFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 format = info.texture_formats[i];
            if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format)) {
                return format;
            }
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// An edge that is exactly vertical on screen while u changes along it (or horizontal while v
// changes) belongs to a picture turned by a quarter turn.
bool isTransposedEdge(const SDL_Vertex& p, const SDL_Vertex& q) {
    const bool vertical = p.position.x == q.position.x && p.position.y != q.position.y;
    const bool horizontal = p.position.y == q.position.y && p.position.x != q.position.x;
    return (vertical && p.tex_coord.x != q.tex_coord.x) || (horizontal && p.tex_coord.y != q.tex_coord.y);
}

bool isAxisAlignedRect(const SDL_Vertex* const q[4]) {
    // Corners in order around the quad: neighbours share x or y, alternately.
    const bool firstEdgeHorizontal = q[0]->position.y == q[1]->position.y;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = q[i]->position;
        const SDL_FPoint& n = q[(i + 1) % 4]->position;
        const bool horizontal = (i % 2 == 0) == firstEdgeHorizontal;
        if (horizontal ? p.y != n.y : p.x != n.x) {
            return false;
        }
    }
    return true;
}

// One corner is the top-left (smallest x and y) and the other the bottom-right.
bool isMainDiagonal(const SDL_Vertex& p, const SDL_Vertex& q) {
    return (p.position.x < q.position.x && p.position.y < q.position.y) ||
           (q.position.x < p.position.x && q.position.y < p.position.y);
}

// SDL's software renderer draws two triangles that make an axis-aligned rectangle as one blit, many
// times faster than rasterising them, but only when the triangles share the top-left to
// bottom-right diagonal; so such quads are split along that diagonal. The blit can mirror but not
// turn a picture: a quad whose picture is turned by a quarter turn (u running down the screen) would
// come out mirrored, so one of its corners is moved by a 256th of a pixel, which keeps it off the
// blit path and on the exact triangle path.
void prepareForSoftware(SDL_Vertex* vertices, int vertexCount, int* indices, int indexCount, bool textured) {
    for (int i = 0; i + 5 < indexCount; i += 6) {
        int* k = indices + i;
        // Quads come as (a, b, c), (a, c, d).
        if (k[3] != k[0] || k[4] != k[2]) {
            continue;
        }
        const int a = k[0], b = k[1], c = k[2], d = k[5];
        if (a < 0 || b < 0 || c < 0 || d < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount ||
            d >= vertexCount) {
            continue;
        }
        const SDL_Vertex* corners[4] = {&vertices[a], &vertices[b], &vertices[c], &vertices[d]};
        if (!isAxisAlignedRect(corners)) {
            continue;
        }
        if (textured &&
            (isTransposedEdge(vertices[a], vertices[b]) || isTransposedEdge(vertices[b], vertices[c]))) {
            vertices[a].position.x += 1.0f / 256.0f;
            vertices[a].position.y += 1.0f / 256.0f;
            continue;
        }
        // The blit covers whole pixels, its left edge and its width each cut down from fractions:
        // two pictures side by side (board tiles) could leave a pixel of what is beneath between
        // them. Rounded corners make neighbours share their pixel edge exactly.
        for (const int corner : {a, b, c, d}) {
            vertices[corner].position.x = std::round(vertices[corner].position.x);
            vertices[corner].position.y = std::round(vertices[corner].position.y);
        }
        if (!isMainDiagonal(vertices[a], vertices[c]) && isMainDiagonal(vertices[b], vertices[d])) {
            const int split[6] = {b, c, d, b, d, a};
            std::copy(split, split + 6, k);
        }
    }
}

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _cache(std::make_unique<TextureCache>(*this)),
      _fastFormat(pickFastFormat(renderer)), _software(isSoftware(renderer)),
      _blitsIntoWindow(_software && SDL_RenderGetWindow(renderer) != nullptr) {
    if (_software) {
        _painter = std::make_unique<SmoothQuadPainter>(renderer);
    }
    updateWindowMapping();
}

SdlRenderer::~SdlRenderer() {
    dropBackdrop();
    _painter.reset();
    _cache.reset();
    // Whatever still holds a texture (a sprite, a label) keeps an empty one.
    for (Texture* texture : _live) {
        if (texture->_handle) {
            SDL_DestroyTexture(texture->_handle);
        }
        texture->detach();
    }
    _live.clear();
}

void SdlRenderer::updateWindowMapping() {
    const ScreenFitting& fitting = ScreenFitting::get();
    const float scale = fitting.getFitScale();
    const Vec2 offset = fitting.getLetterboxOffset();
    const float frameHeight = fitting.getFrameSize().height;
    // Window pixels run down from the top; design units run up from the bottom.
    _mapping = Mapping{scale, offset.x, -scale, frameHeight - offset.y};
}

void SdlRenderer::setSkipUnchangedFrames(bool on) {
    if (on != _skipUnchanged) {
        _skipUnchanged = on;
        _shownValid = false;
        _skipped = false;
    }
}

void SdlRenderer::FrameRecord::clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
}

bool SdlRenderer::FrameRecord::sameAs(const FrameRecord& other) const {
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    };
    if (!(clearColor == other.clearColor) || mapping.scaleX != other.mapping.scaleX ||
        mapping.offsetX != other.mapping.offsetX || mapping.scaleY != other.mapping.scaleY ||
        mapping.offsetY != other.mapping.offsetY || draws.size() != other.draws.size()) {
        return false;
    }
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const RecordedDraw& a = draws[i];
        const RecordedDraw& b = other.draws[i];
        if (a.textureSerial != b.textureSerial || a.blend != b.blend || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount) {
            return false;
        }
    }
    return sameBytes(vertices, other.vertices) && sameBytes(indices, other.indices);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!_skipUnchanged) {
        issueBegin(clearColor);
        return;
    }
    updateWindowMapping();
    if (SDL_GetRendererOutputSize(_renderer, &_outputWidth, &_outputHeight) != 0) {
        _outputWidth = 0;
        _outputHeight = 0;
    }
    _frame.clear();
    _frame.clearColor = clearColor;
    _frame.mapping = _mapping;
    _recording = true;
}

void SdlRenderer::issueBegin(const Color4B& clearColor) {
    _partial = false;
    _redrawnRects.clear();
    updateWindowMapping();
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    if (!(clearColor == Color4B::BLACK)) {
        const Size design = ScreenFitting::get().getWinSize();
        const SDL_FRect area{_mapping.offsetX, _mapping.offsetY + design.height * _mapping.scaleY,
                             design.width * _mapping.scaleX, -design.height * _mapping.scaleY};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        _drawBlend = SDL_BLENDMODE_NONE;
        SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderFillRectF(_renderer, &area);
    }
}

void SdlRenderer::applyBlend(Texture* texture, BlendMode blend) {
    const SDL_BlendMode mode = toSdl(blend);
    if (texture) {
        SDL_SetTextureBlendMode(texture->_handle, mode);
    } else if (_drawBlend != static_cast<int>(mode)) {
        // Geometry without a texture blends with the renderer's draw blend mode.
        SDL_SetRenderDrawBlendMode(_renderer, mode);
        _drawBlend = static_cast<int>(mode);
    }
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    if (texture && (!texture->_handle || texture->_owner != this)) {
        return; // a texture of a renderer that is gone, or of another one
    }
    if (_warming) {
        return;
    }
    if (!_recording) {
        issueTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    _frame.draws.push_back(RecordedDraw{texture, texture ? texture->getSerial() : 0, blend,
                                        static_cast<int>(_frame.vertices.size()), vertexCount,
                                        static_cast<int>(_frame.indices.size()), indexCount});
    const std::size_t first = _frame.vertices.size();
    _frame.vertices.insert(_frame.vertices.end(), vertices, vertices + vertexCount);
    _frame.indices.insert(_frame.indices.end(), indices, indices + indexCount);
    if (!texture && vertexCount == 4) {
        clipFillToWindow(&_frame.vertices[first]);
    }
}

void SdlRenderer::clipFillToWindow(Vertex* quad) const {
    // A rectangle of one colour reaching past the window fills what lies within it: kept as that,
    // a dim layer growing with its dialog beyond the window draws the same from frame to frame.
    const Mapping& m = _frame.mapping;
    if (_outputWidth <= 0 || _outputHeight <= 0 || m.scaleX == 0 || m.scaleY == 0) {
        return;
    }
    float left = quad[0].x, right = quad[0].x, bottom = quad[0].y, top = quad[0].y;
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = quad[i];
        if (v.x != quad[0].x && v.x != quad[2].x) {
            return;
        }
        if (v.y != quad[0].y && v.y != quad[2].y) {
            return;
        }
        if (v.r != quad[0].r || v.g != quad[0].g || v.b != quad[0].b || v.a != quad[0].a) {
            return;
        }
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    if (left == right || bottom == top) {
        return;
    }
    // The window's edges in design units (the mapping turns y over).
    const float windowLeft = (0 - m.offsetX) / m.scaleX;
    const float windowRight = (static_cast<float>(_outputWidth) - m.offsetX) / m.scaleX;
    const float windowBottom = (static_cast<float>(_outputHeight) - m.offsetY) / m.scaleY;
    const float windowTop = (0 - m.offsetY) / m.scaleY;
    const float clippedLeft = std::max(left, std::min(windowLeft, windowRight));
    const float clippedRight = std::min(right, std::max(windowLeft, windowRight));
    const float clippedBottom = std::max(bottom, std::min(windowBottom, windowTop));
    const float clippedTop = std::min(top, std::max(windowBottom, windowTop));
    if (clippedLeft >= clippedRight || clippedBottom >= clippedTop) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        Vertex& v = quad[i];
        v.x = v.x == left ? clippedLeft : clippedRight;
        v.y = v.y == bottom ? clippedBottom : clippedTop;
    }
}

void SdlRenderer::issueTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount, BlendMode blend) {
    if (_scratch.size() < static_cast<std::size_t>(vertexCount)) {
        _scratch.resize(static_cast<std::size_t>(vertexCount));
    }
    const Mapping m = _mapping;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = _scratch[static_cast<std::size_t>(i)];
        out.position.x = in.x * m.scaleX + m.offsetX;
        out.position.y = in.y * m.scaleY + m.offsetY;
        out.color = SDL_Color{in.r, in.g, in.b, in.a};
        out.tex_coord.x = in.u;
        out.tex_coord.y = in.v;
    }
    applyBlend(texture, blend);
    if (!_software || (texture && !texture->_handle)) {
        issueGeometry(texture, vertexCount, indices, indexCount, blend);
        return;
    }
    // SDL's software renderer takes the nearest texel of a turned picture: such quads are drawn
    // smoothly by the painter, in their turn among the others; upright ones scaled or tinted, and
    // see-through fills, are drawn by the blitter.
    int from = 0;
    for (int i = 0; i + 5 < indexCount;) {
        const int* k = indices + i;
        // Quads come as (a, b, c), (a, c, d).
        const bool quad = k[3] == k[0] && k[4] == k[2] &&
                          std::all_of(k, k + 6, [vertexCount](int n) { return n >= 0 && n < vertexCount; });
        if (!quad) {
            i += 3;
            continue;
        }
        const SDL_Vertex& a = _scratch[static_cast<std::size_t>(k[0])];
        const SDL_Vertex& b = _scratch[static_cast<std::size_t>(k[1])];
        const SDL_Vertex& c = _scratch[static_cast<std::size_t>(k[2])];
        const SDL_Vertex& d = _scratch[static_cast<std::size_t>(k[5])];
        if (texture && SmoothQuadPainter::takes(a, b, c, d)) {
            issueGeometry(texture, vertexCount, indices + from, i - from, blend);
            if (!_painter->draw(texture->_handle, texture->_serial, a, b, d, toSdl(blend), _framesDrawn)) {
                issueGeometry(texture, vertexCount, k, 6, blend);
            }
            from = i + 6;
        } else if (BlitterQuad upright; blitterTakes(texture, a, b, c, d, upright)) {
            issueGeometry(texture, vertexCount, indices + from, i - from, blend);
            from = blitDirectly(texture, upright, blend) ? i + 6 : i;
        }
        i += 6;
    }
    issueGeometry(texture, vertexCount, indices + from, indexCount - from, blend);
}

bool SdlRenderer::blitterTakes(const Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                               const SDL_Vertex& c, const SDL_Vertex& d, BlitterQuad& upright) const {
    const SDL_Vertex* corners[4] = {&a, &b, &c, &d};
    if (!_blitsIntoWindow || !isAxisAlignedRect(corners) || isTransposedEdge(a, b) ||
        isTransposedEdge(b, c)) {
        return false;
    }
    for (const SDL_Vertex* v : corners) {
        if (std::memcmp(&v->color, &a.color, sizeof a.color) != 0) {
            return false;
        }
    }
    SoftwareBlitter::Quad& quad = upright.quad;
    // The corners as the blit path rounds them: whole pixels.
    const SDL_Vertex* topLeft = &a;
    const SDL_Vertex* bottomRight = &a;
    for (const SDL_Vertex* v : corners) {
        if (v->position.x <= topLeft->position.x && v->position.y <= topLeft->position.y) {
            topLeft = v;
        }
        if (v->position.x >= bottomRight->position.x && v->position.y >= bottomRight->position.y) {
            bottomRight = v;
        }
    }
    quad.left = static_cast<int>(std::lround(topLeft->position.x));
    quad.top = static_cast<int>(std::lround(topLeft->position.y));
    quad.right = static_cast<int>(std::lround(bottomRight->position.x));
    quad.bottom = static_cast<int>(std::lround(bottomRight->position.y));
    quad.uLeft = topLeft->tex_coord.x;
    quad.vTop = topLeft->tex_coord.y;
    quad.uRight = bottomRight->tex_coord.x;
    quad.vBottom = bottomRight->tex_coord.y;
    quad.r = a.color.r;
    quad.g = a.color.g;
    quad.b = a.color.b;
    quad.a = a.color.a;
    if (quad.right <= quad.left || quad.bottom <= quad.top) {
        return false;
    }
    const SDL_Color& colour = a.color;
    if (!texture) {
        return colour.a < 255;
    }
    // Only pictures whose pixels the blitter can read: streaming ones in its own format.
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture->_handle, &format, &access, &upright.width, &upright.height) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING) {
        return false;
    }
    const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
    const double texelsAcross = std::fabs(static_cast<double>(quad.uRight) - quad.uLeft) * upright.width;
    const double texelsDown = std::fabs(static_cast<double>(quad.vBottom) - quad.vTop) * upright.height;
    const bool scaled = std::fabs(texelsAcross - (quad.right - quad.left)) > 0.01 ||
                        std::fabs(texelsDown - (quad.bottom - quad.top)) > 0.01;
    return tinted || scaled;
}

bool SdlRenderer::blitDirectly(Texture* texture, const BlitterQuad& upright, BlendMode blend) {
    // Straight into the window's own pixels, after what SDL has queued before.
    if (SDL_GetRenderTarget(_renderer) != nullptr) {
        return false;
    }
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!SoftwareBlitter::drawsInto(surface) || SDL_MUSTLOCK(surface)) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(_renderer, &clip);
    if (!SDL_RenderIsClipEnabled(_renderer)) {
        clip = SDL_Rect{0, 0, surface->w, surface->h};
    }
    const bool additive = blend == BlendMode::Additive;
    if (!texture) {
        SoftwareBlitter::fill(surface, clip, upright.quad, additive);
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture->_handle, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    _blitter.blit(static_cast<const std::uint32_t*>(pixels), pitch, upright.width, upright.height, surface,
                  clip, upright.quad, additive);
    SDL_UnlockTexture(texture->_handle);
    return true;
}

void SdlRenderer::issueGeometry(Texture* texture, int vertexCount, const int* indices, int indexCount,
                                BlendMode blend) {
    if (indexCount <= 0) {
        return;
    }
    // The blit path of the software renderer fills untextured rectangles with normal blending
    // whatever was asked, so only textured or normally blended quads go there.
    if (_software && (texture || blend == BlendMode::Normal)) {
        _indexScratch.assign(indices, indices + indexCount);
        prepareForSoftware(_scratch.data(), vertexCount, _indexScratch.data(), indexCount,
                           texture != nullptr);
        indices = _indexScratch.data();
    }
    SDL_RenderGeometry(_renderer, texture ? texture->_handle : nullptr, _scratch.data(), vertexCount, indices,
                       indexCount);
}

void SdlRenderer::endFrame() {
    _drawRoot = nullptr;
    if (!_recording) {
        issueEnd();
        return;
    }
    _recording = false;
    _skipped = _shownValid && _frame.sameAs(_shown);
    if (_skipped) {
        _redrawnRects.clear();
        return;
    }
    // Every texture recorded is still alive: drawing changes nothing, and the pool drains later.
    const Mapping current = _mapping;
    _partial = findChangedArea(_redrawnRects);
    _overBackdrop = false;
    if (_partial) {
        dropBackdrop();
        _mapping = _frame.mapping;
        int left = _redrawnRects.front().x, top = _redrawnRects.front().y;
        int right = left, bottom = top;
        for (const PixelRect& area : _redrawnRects) {
            issueArea(area, _frame.draws.size());
            left = std::min(left, area.x);
            top = std::min(top, area.y);
            right = std::max(right, area.x + area.width);
            bottom = std::max(bottom, area.y + area.height);
        }
        if (_painter) {
            _painter->endFrame(_framesDrawn);
        }
        ++_framesDrawn;
        _redrawn[0] = left;
        _redrawn[1] = top;
        _redrawn[2] = right - left;
        _redrawn[3] = bottom - top;
    } else {
        _redrawnRects.clear();
        if (!issueOverBackdrop()) {
            issueBegin(_frame.clearColor);
            _mapping = _frame.mapping;
            for (const RecordedDraw& draw : _frame.draws) {
                issueTriangles(draw.texture, _frame.vertices.data() + draw.firstVertex, draw.vertexCount,
                               _frame.indices.data() + draw.firstIndex, draw.indexCount, draw.blend);
            }
        }
        issueEnd();
    }
    _mapping = current;
    std::swap(_frame, _shown);
    _shownValid = true;
}

bool SdlRenderer::getRedrawnArea(int& x, int& y, int& width, int& height) const {
    if (!_partial || _skipped) {
        return false;
    }
    x = _redrawn[0];
    y = _redrawn[1];
    width = _redrawn[2];
    height = _redrawn[3];
    return true;
}

SdlRenderer::Bounds SdlRenderer::boundsOf(const FrameRecord& frame, const RecordedDraw& draw) const {
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    const Mapping& m = frame.mapping;
    for (int i = 0; i < draw.vertexCount; ++i) {
        const Vertex& v = frame.vertices[static_cast<std::size_t>(draw.firstVertex + i)];
        const float x = v.x * m.scaleX + m.offsetX;
        const float y = v.y * m.scaleY + m.offsetY;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

bool SdlRenderer::findChangedArea(std::vector<PixelRect>& areas) const {
    areas.clear();
    return _shownValid && changedAreasBetween(_shown, _frame.draws.size(), _shown.draws.size(), areas);
}

bool SdlRenderer::changedAreasBetween(const FrameRecord& before, std::size_t draws, std::size_t drawsBefore,
                                      std::vector<PixelRect>& areas) const {
    areas.clear();
    // Only a target that keeps its pixels can be drawn over in part: SDL's software renderer's. And
    // only at the design size, pixel for pixel: a scaled blit clipped to an area samples its picture
    // a fraction of a pixel off from the same blit drawn whole.
    const Mapping& shownMapping = _frame.mapping;
    if (!_software || SDL_GetRenderTarget(_renderer) != nullptr || shownMapping.scaleX != 1 ||
        shownMapping.scaleY != -1 || shownMapping.offsetX != std::floor(shownMapping.offsetX) ||
        shownMapping.offsetY != std::floor(shownMapping.offsetY) ||
        !(_frame.clearColor == before.clearColor) || draws > _frame.draws.size() ||
        drawsBefore > before.draws.size() ||
        std::memcmp(&_frame.mapping, &before.mapping, sizeof(Mapping)) != 0) {
        return false;
    }
    // Each changed draw's old and new places, a pixel of margin around for the edges that smoothing
    // touches, within the design area on screen; overlapping ones are merged below.
    const Size design = ScreenFitting::get().getWinSize();
    const Mapping& m = _frame.mapping;
    const float designLeft = m.offsetX;
    const float designRight = m.offsetX + design.width * m.scaleX;
    const float designTop = m.offsetY + design.height * m.scaleY;
    const float designBottom = m.offsetY;
    std::vector<Bounds> changed;
    const auto add = [&](const Bounds& b) {
        const Bounds clipped{
            std::max(designLeft, std::floor(b.left) - 1), std::max(designTop, std::floor(b.top) - 1),
            std::min(designRight, std::ceil(b.right) + 1), std::min(designBottom, std::ceil(b.bottom) + 1)};
        if (clipped.right > clipped.left && clipped.bottom > clipped.top) {
            changed.push_back(clipped);
        }
    };
    if (draws == drawsBefore) {
        for (std::size_t i = 0; i < draws; ++i) {
            const RecordedDraw& a = _frame.draws[i];
            const RecordedDraw& b = before.draws[i];
            if (!FrameRecord::sameDraw(_frame, a, before, b)) {
                add(boundsOf(_frame, a));
                add(boundsOf(before, b));
            }
        }
    } else {
        // Draws came or went (a piece shown, a label hidden): the frames are alike in their first
        // and last draws, and what lies between, in either frame, changed.
        const std::size_t fewer = std::min(draws, drawsBefore);
        std::size_t first = 0;
        while (first < fewer &&
               FrameRecord::sameDraw(_frame, _frame.draws[first], before, before.draws[first])) {
            ++first;
        }
        std::size_t last = 0;
        while (first + last < fewer && FrameRecord::sameDraw(_frame, _frame.draws[draws - 1 - last], before,
                                                             before.draws[drawsBefore - 1 - last])) {
            ++last;
        }
        for (std::size_t i = first; i + last < draws; ++i) {
            add(boundsOf(_frame, _frame.draws[i]));
        }
        for (std::size_t i = first; i + last < drawsBefore; ++i) {
            add(boundsOf(before, before.draws[i]));
        }
    }
    // Rectangles that overlap or touch become one, until none do; many changes (a board refilling)
    // are taken as the one rectangle around them all.
    constexpr std::size_t kMostApart = 16;
    if (changed.size() > kMostApart) {
        Bounds all = changed.front();
        for (const Bounds& b : changed) {
            all = Bounds{std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                         std::max(all.bottom, b.bottom)};
        }
        changed.assign(1, all);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < changed.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < changed.size(); ++j) {
                Bounds& a = changed[i];
                const Bounds& b = changed[j];
                if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom) {
                    a = Bounds{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                               std::max(a.bottom, b.bottom)};
                    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (changed.empty()) {
        return false;
    }
    // A large change is drawn whole: clipping saves little there.
    const float whole = (designRight - designLeft) * (designBottom - designTop);
    float covered = 0;
    for (const Bounds& b : changed) {
        covered += (b.right - b.left) * (b.bottom - b.top);
    }
    if (covered > whole * 2 / 3) {
        return false;
    }
    for (const Bounds& b : changed) {
        areas.push_back(PixelRect{static_cast<int>(b.left), static_cast<int>(b.top),
                                  static_cast<int>(b.right - b.left), static_cast<int>(b.bottom - b.top)});
    }
    return true;
}

bool SdlRenderer::FrameRecord::sameDraw(const FrameRecord& frameA, const RecordedDraw& a,
                                        const FrameRecord& frameB, const RecordedDraw& b) {
    return a.textureSerial == b.textureSerial && a.blend == b.blend && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount &&
           std::memcmp(&frameA.vertices[static_cast<std::size_t>(a.firstVertex)],
                       &frameB.vertices[static_cast<std::size_t>(b.firstVertex)],
                       static_cast<std::size_t>(a.vertexCount) * sizeof(Vertex)) == 0 &&
           std::memcmp(&frameA.indices[static_cast<std::size_t>(a.firstIndex)],
                       &frameB.indices[static_cast<std::size_t>(b.firstIndex)],
                       static_cast<std::size_t>(a.indexCount) * sizeof(int)) == 0;
}

std::size_t SdlRenderer::sameLeadingDraws(const FrameRecord& a, const FrameRecord& b) {
    if (!(a.clearColor == b.clearColor) || std::memcmp(&a.mapping, &b.mapping, sizeof(Mapping)) != 0) {
        return 0;
    }
    const std::size_t most = std::min(a.draws.size(), b.draws.size());
    std::size_t same = 0;
    while (same < most && FrameRecord::sameDraw(a, a.draws[same], b, b.draws[same])) {
        ++same;
    }
    return same;
}

bool SdlRenderer::issueOverBackdrop() {
    int width = 0;
    int height = 0;
    // Only where drawing is the processor's work, and into the window itself.
    if (!_software || SDL_GetRenderTarget(_renderer) != nullptr || _frame.draws.size() < 2 ||
        SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        dropBackdrop();
        return false;
    }
    std::size_t held = _backdropDraws.draws.size();
    const bool fits =
        _backdrop && width == _backdropWidth && height == _backdropHeight && held < _frame.draws.size();
    const bool reusable = fits && sameLeadingDraws(_frame, _backdropDraws) >= held;
    // A few small changes among the kept draws (a piece's glint under a dimming spotlight) are
    // mended: drawn again in their areas over the copy, and kept from the window.
    std::vector<PixelRect> mended;
    const bool mendable = fits && !reusable && changedAreasBetween(_backdropDraws, held, held, mended);
    if (reusable || mendable) {
        // The copy replaces every pixel: no clearing before it.
        SDL_SetTextureBlendMode(_backdrop, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, _backdrop, nullptr, nullptr);
        _overBackdrop = true;
        if (mendable) {
            _mapping = _frame.mapping;
            for (const PixelRect& area : mended) {
                issueArea(area, held);
            }
            keepWindowAsBackdrop(held, width, height, &mended);
        }
    } else {
        // Draws the frame shown began with too are likely to stay while the rest changes; they are
        // kept when drawing them costs more than copying their picture: more than one draw, over
        // the whole design area or more (a copy replaces pixels; drawing blends them).
        held = _shownValid ? std::min(sameLeadingDraws(_frame, _shown), _frame.draws.size() - 1) : 0;
        constexpr double kWorthCoverings = 1.0;
        const Size design = ScreenFitting::get().getWinSize();
        const double window = static_cast<double>(design.width * _frame.mapping.scaleX) *
                              static_cast<double>(-design.height * _frame.mapping.scaleY);
        double covered = 0;
        for (std::size_t i = 0; i < held && covered < kWorthCoverings * window; ++i) {
            const Bounds b = boundsOf(_frame, _frame.draws[i]);
            const double w = std::min<double>(b.right, width) - std::max<double>(b.left, 0);
            const double h = std::min<double>(b.bottom, height) - std::max<double>(b.top, 0);
            covered += w > 0 && h > 0 ? w * h : 0;
        }
        if (held < 2 || covered < kWorthCoverings * window) {
            dropBackdrop();
            return false;
        }
        // The window shows those draws already when they are all it shows; otherwise they are
        // drawn, and what the window then shows is kept.
        _overBackdrop = held == _shown.draws.size();
        if (!_overBackdrop) {
            issueBegin(_frame.clearColor);
            _mapping = _frame.mapping;
            for (std::size_t i = 0; i < held; ++i) {
                const RecordedDraw& draw = _frame.draws[i];
                issueTriangles(draw.texture, _frame.vertices.data() + draw.firstVertex, draw.vertexCount,
                               _frame.indices.data() + draw.firstIndex, draw.indexCount, draw.blend);
            }
        }
        keepWindowAsBackdrop(held, width, height);
    }
    _mapping = _frame.mapping;
    for (std::size_t i = held; i < _frame.draws.size(); ++i) {
        const RecordedDraw& draw = _frame.draws[i];
        issueTriangles(draw.texture, _frame.vertices.data() + draw.firstVertex, draw.vertexCount,
                       _frame.indices.data() + draw.firstIndex, draw.indexCount, draw.blend);
    }
    return true;
}

void SdlRenderer::keepWindowAsBackdrop(std::size_t draws, int width, int height,
                                       const std::vector<PixelRect>* areas) {
    if (_backdrop && (width != _backdropWidth || height != _backdropHeight)) {
        dropBackdrop();
    }
    if (!_backdrop) {
        areas = nullptr; // a new one is read whole
        // The window's own format (a headless surface's is ARGB8888): its pixels are copied as they
        // are, and copied back the same.
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        const std::uint32_t format =
            surface ? surface->format->format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) != 0 ||
            std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) ==
                info.texture_formats + info.num_texture_formats) {
            return;
        }
        _backdrop = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!_backdrop) {
            return;
        }
        _backdropWidth = width;
        _backdropHeight = height;
    }
    // The software renderer's window keeps its pixels, and its textures' pixels are its own memory:
    // the window's are read straight into the backdrop's.
    Uint32 format = 0;
    bool kept = SDL_QueryTexture(_backdrop, &format, nullptr, nullptr, nullptr) == 0;
    const std::vector<PixelRect> whole{PixelRect{0, 0, width, height}};
    for (const PixelRect& area : areas ? *areas : whole) {
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        void* pixels = nullptr;
        int pitch = 0;
        kept = kept && SDL_LockTexture(_backdrop, &rect, &pixels, &pitch) == 0 &&
               SDL_RenderReadPixels(_renderer, &rect, format, pixels, pitch) == 0;
        if (pixels) {
            SDL_UnlockTexture(_backdrop);
        }
    }
    if (!kept) {
        dropBackdrop();
        return;
    }
    // The draws come first in the record, so the kept part is its beginning.
    const RecordedDraw& last = _frame.draws[draws - 1];
    _backdropDraws.clearColor = _frame.clearColor;
    _backdropDraws.mapping = _frame.mapping;
    _backdropDraws.draws.assign(_frame.draws.begin(),
                                _frame.draws.begin() + static_cast<std::ptrdiff_t>(draws));
    _backdropDraws.vertices.assign(_frame.vertices.begin(),
                                   _frame.vertices.begin() + last.firstVertex + last.vertexCount);
    _backdropDraws.indices.assign(_frame.indices.begin(),
                                  _frame.indices.begin() + last.firstIndex + last.indexCount);
}

void SdlRenderer::dropBackdrop() {
    if (_backdrop) {
        SDL_DestroyTexture(_backdrop);
        _backdrop = nullptr;
    }
    _backdropWidth = 0;
    _backdropHeight = 0;
    _backdropDraws.clear();
}

void SdlRenderer::issueArea(const PixelRect& pixels, std::size_t draws) {
    const SDL_Rect area{pixels.x, pixels.y, pixels.width, pixels.height};
    SDL_RenderSetClipRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    _drawBlend = SDL_BLENDMODE_NONE;
    const Color4B& clear = _frame.clearColor;
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear == Color4B::BLACK ? 255 : clear.a);
    SDL_RenderFillRect(_renderer, &area);
    const float left = static_cast<float>(area.x);
    const float top = static_cast<float>(area.y);
    const float right = static_cast<float>(area.x + area.w);
    const float bottom = static_cast<float>(area.y + area.h);
    for (std::size_t i = 0; i < draws && i < _frame.draws.size(); ++i) {
        const RecordedDraw& draw = _frame.draws[i];
        const Bounds b = boundsOf(_frame, draw);
        if (b.right < left || b.left > right || b.bottom < top || b.top > bottom) {
            continue;
        }
        issueTriangles(draw.texture, _frame.vertices.data() + draw.firstVertex, draw.vertexCount,
                       _frame.indices.data() + draw.firstIndex, draw.indexCount, draw.blend);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::issueEnd() {
    // Whatever was drawn past the design area is covered: the margins stay black.
    const ScreenFitting& fitting = ScreenFitting::get();
    const Size frame = fitting.getFrameSize();
    const Size design = fitting.getWinSize();
    const float left = _mapping.offsetX;
    const float right = left + design.width * _mapping.scaleX;
    const float bottom = _mapping.offsetY;
    const float top = bottom + design.height * _mapping.scaleY;
    SDL_FRect margins[4];
    int count = 0;
    if (left > 0) {
        margins[count++] = SDL_FRect{0, 0, left, frame.height};
    }
    if (right < frame.width) {
        margins[count++] = SDL_FRect{right, 0, frame.width - right, frame.height};
    }
    if (top > 0) {
        margins[count++] = SDL_FRect{0, 0, frame.width, top};
    }
    if (bottom < frame.height) {
        margins[count++] = SDL_FRect{0, bottom, frame.width, frame.height - bottom};
    }
    if (count > 0) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        _drawBlend = SDL_BLENDMODE_NONE;
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderFillRectsF(_renderer, margins, count);
    }
    if (_painter) {
        _painter->endFrame(_framesDrawn);
    }
    ++_framesDrawn;
}

Texture* SdlRenderer::textureForFile(const std::string& file) {
    if (_warming && !_warmMayWait && !_cache->isCached(file) && _cache->decodesInBackground()) {
        // Decoded off the frame; one upload a warm, so that no frame carries two large ones.
        Texture* texture = _cache->prefetch(file, !_warmLoadedOne && !_prefetching);
        _warmLoadedOne = _warmLoadedOne || texture;
        _warmLeftSome = _warmLeftSome || (!texture && !_cache->hasFailed(file));
        return texture;
    }
    if (!_warming && _drawRoot && !_drawRootPrefetched && !_cache->isCached(file) &&
        _cache->decodesInBackground()) {
        // The frame meets a picture not loaded (a dialog just opened): the others it will meet are
        // set decoding now, beside this one, before it is waited for.
        _drawRootPrefetched = true;
        prefetch(_drawRoot);
    }
    if (_warming && !_cache->isCached(file)) {
        if (_warmLoadedOne && SDL_GetPerformanceCounter() >= _warmDeadline) {
            _warmLeftSome = true;
            return nullptr; // the sprite asks again when it is drawn or warmed next
        }
        _warmLoadedOne = true;
    }
    return _cache->textureForFile(file);
}

bool SdlRenderer::mayPrepareNow() {
    if (!_warming) {
        return true;
    }
    // A prefetch only starts decodes; a warm does one thing at least, then more while time remains.
    // Texts do not take the place of the one picture a warm uploads.
    if (_prefetching ||
        ((_warmLoadedOne || _warmPreparedOne) && SDL_GetPerformanceCounter() >= _warmDeadline)) {
        _warmLeftSome = true;
        return false;
    }
    _warmPreparedOne = true;
    return true;
}

bool SdlRenderer::warm(Drawable* root, double budgetSeconds) {
    if (!root || _warming) {
        return true;
    }
    const auto ticks = static_cast<double>(SDL_GetPerformanceFrequency()) * std::max(0.0, budgetSeconds);
    _warmDeadline = SDL_GetPerformanceCounter() + static_cast<std::uint64_t>(ticks);
    _warming = true;
    _warmLeftSome = false;
    _warmLoadedOne = false;
    _warmPreparedOne = false;
    const bool wasRecording = _recording;
    _recording = false;
    root->drawInPlace(*this);
    // A warm longer than a frame may hold its frame (the first scene's): what is still decoding is
    // waited for, in the order drawn, while time remains.
    if (_warmLeftSome && _cache->decodesInBackground() && budgetSeconds > 1.0 / 60.0) {
        _warmLeftSome = false;
        _warmMayWait = true;
        root->drawInPlace(*this);
        _warmMayWait = false;
    }
    _recording = wasRecording;
    _warming = false;
    return !_warmLeftSome;
}

void SdlRenderer::willDraw(Drawable* root) {
    _drawRoot = root;
    _drawRootPrefetched = false;
    if (root != _lastDrawRoot) {
        _lastDrawRoot = root;
        _drawRootPrefetched = true;
        prefetch(root);
    }
}

void SdlRenderer::prefetch(Drawable* root) {
    if (!root || _warming || !_cache->decodesInBackground()) {
        return;
    }
    _prefetching = true;
    warm(root, 0.0);
    _prefetching = false;
}

bool SdlRenderer::loadAhead(Drawable* root) {
    if (!root || _warming || !_cache->decodesInBackground()) {
        return true;
    }
    return warm(root, 0.0);
}

bool SdlRenderer::loadsAhead() const {
    return _cache->decodesInBackground();
}

void SdlRenderer::releaseUnusedTextures() {
    dropBackdrop();
    _cache->removeUnused();
    if (_painter) {
        _painter->clear();
    }
}

std::size_t SdlRenderer::getTextureBytes() const {
    std::size_t bytes = 0;
    for (const Texture* texture : _live) {
        Uint32 format = 0;
        int w = 0;
        int h = 0;
        if (texture->_handle && SDL_QueryTexture(texture->_handle, &format, nullptr, &w, &h) == 0) {
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * SDL_BYTESPERPIXEL(format);
        }
    }
    if (_backdrop) {
        bytes += static_cast<std::size_t>(_backdropWidth) * static_cast<std::size_t>(_backdropHeight) * 4;
    }
    return bytes + (_painter ? _painter->getBytes() : 0);
}

Texture* SdlRenderer::adopt(SDL_Texture* handle, int width, int height) {
    Texture* texture = Texture::create(handle, width, height);
    texture->_owner = this;
    _live.insert(texture);
    return texture;
}

void SdlRenderer::forget(Texture* texture) {
    _live.erase(texture);
}

Texture* SdlRenderer::createTextureFromSurface(SDL_Surface* surface, int logicalWidth, int logicalHeight,
                                               bool smooth, std::string& error) {
    // Pixels decoded in the fast format already (by the texture cache) are not copied again.
    const bool ready = surface->format->format == _fastFormat && !SDL_HasColorKey(surface);
    SDL_Surface* converted = ready ? surface : SDL_ConvertSurfaceFormat(surface, _fastFormat, 0);
    if (!converted) {
        error = SDL_GetError();
        return nullptr;
    }
    // In SDL's software renderer a streaming texture is its plain pixels, which the blitter reads.
    SDL_Texture* handle = SDL_CreateTexture(
        _renderer, _fastFormat, _blitsIntoWindow ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
        converted->w, converted->h);
    if (!handle || SDL_UpdateTexture(handle, nullptr, converted->pixels, converted->pitch) != 0) {
        error = SDL_GetError();
        if (handle) {
            SDL_DestroyTexture(handle);
        }
        if (converted != surface) {
            SDL_FreeSurface(converted);
        }
        return nullptr;
    }
    if (converted != surface) {
        SDL_FreeSurface(converted);
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return adopt(handle, logicalWidth, logicalHeight);
}

Texture* SdlRenderer::createTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba,
                                    int logicalWidth, int logicalHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !rgba) {
        return nullptr;
    }
    // SDL only reads the pixels here; the surface never writes through the pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), pixelWidth, pixelHeight, 32, pixelWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    std::string error;
    Texture* texture = createTextureFromSurface(surface, logicalWidth, logicalHeight, false, error);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::warnOnce("texture:" + error, "cannot make a texture: " + error);
        return nullptr;
    }
    return texture;
}

Texture* SdlRenderer::renderToTexture(Drawable* root) {
    if (!root) {
        return nullptr;
    }
    const ScreenFitting& fitting = ScreenFitting::get();
    const Size design = fitting.getWinSize();
    float scale = fitting.getFitScale();
    if (!(scale > 0)) {
        scale = 1;
    }
    const int width = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    SDL_Texture* target = SDL_CreateTexture(_renderer, _fastFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Log::warnOnce("snapshot", std::string("snapshot: no off-screen target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);

    SDL_Texture* previousTarget = SDL_GetRenderTarget(_renderer);
    const Mapping previousMapping = _mapping;
    const bool wasRecording = _recording; // the off-screen picture is drawn at once
    const bool wasWarming = _warming;
    _recording = false;
    _warming = false;
    SDL_SetRenderTarget(_renderer, target);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // Design y grows with the pixel row, so the picture is stored bottom row first.
    _mapping = Mapping{scale, 0, scale, 0};
    root->drawInPlace(*this);
    SDL_SetRenderTarget(_renderer, previousTarget);
    _mapping = previousMapping;
    _recording = wasRecording;
    _warming = wasWarming;

    return adopt(target, static_cast<int>(std::lround(design.width)),
                 static_cast<int>(std::lround(design.height)));
}

} // namespace engine
