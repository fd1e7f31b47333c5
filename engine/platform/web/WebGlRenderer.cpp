/*
 * Gathers a frame's triangles into one vertex list with batches, then draws them together when the
 * frame ends. Between beginFrame and endFrame, drawTriangles only appends; endFrame compares the
 * result with what was last shown and either skips or uploads and draws it through issue.
 * Snapshots use the same path with the gathered lists set aside, and warming walks the same
 * drawing code just to get images loaded. File textures live in a cache that holds one reference
 * to each. Every GL call needs the page's context current, the destructor's included.
 */
#include "engine/platform/web/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_image.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Positions in design units go to clip space through one mapping: u_map = (sx, ox, sy, oy).
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_colour;
attribute vec2 a_uv;
uniform vec4 u_map;
varying vec4 v_colour;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_position.x * u_map.x + u_map.y, a_position.y * u_map.z + u_map.w, 0.0, 1.0);
    v_colour = a_colour;
    v_uv = a_uv;
}
)";

// The texel is multiplied by the vertex colour, so a white texel yields the plain vertex colour.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_colour;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_colour;
}
)";

// A failed compile is logged with the driver's text, cut to fit the 512-byte buffer.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::message(std::string("webgl: shader does not compile: ") + log);
    }
    return shader;
}

void applyBlend(BlendMode blend) {
    // Straight alpha over the frame, as the desktop renderer blends; additive keeps the frame's alpha.
    if (blend == BlendMode::Additive) {
        // Additive light: the colour is added in proportion to source alpha, while the alpha
        // factors 0 and 1 leave the stored alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

} // namespace

WebGlRenderer::WebGlRenderer() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Locations take effect at linking, so they are bound before it; they match the attribute
    // numbers enabled below.
    glBindAttribLocation(_program, 0, "a_position");
    glBindAttribLocation(_program, 1, "a_colour");
    glBindAttribLocation(_program, 2, "a_uv");
    glLinkProgram(_program);
    // The shaders are attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(_program);
    _mapLocation = glGetUniformLocation(_program, "u_map");
    // Setting a uniform needs the program in use. The sampler reads texture unit 0, the one issue
    // activates.
    glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);

    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The pointers record the buffer bound at this moment. They are set just once, so _buffer has
    // to stay the vertex source and Vertex has to keep these field types.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));

    // Plain fills sample one white pixel, so one program draws everything.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

WebGlRenderer::~WebGlRenderer() {
    // Drops the cache's reference to each texture. A texture that dies here deletes its GL name,
    // so this has to happen while the context still exists.
    for (auto& entry : _cache) {
        entry.second->release();
    }
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_buffer);
    glDeleteProgram(_program);
}

// Takes the fitting from the director anew for every frame. Width and height are at least 1
// because issue divides by them.
void WebGlRenderer::updateWindowMapping() {
    const Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    const Vec2 offset = director->getLetterboxOffset();
    _mapping = Mapping{director->getFitScale(), offset.x, offset.y, std::max(1.0f, frame.width),
                       std::max(1.0f, frame.height)};
}

void WebGlRenderer::beginFrame(const Color4B& clearColor) {
    updateWindowMapping();
    _clearColor = clearColor;
    // After a drawn frame these lists hold an older frame's data, swapped in by endFrame; clearing
    // keeps their memory for reuse.
    _vertices.clear();
    _batches.clear();
}

// Expands the indices into plain vertices, so a quad of 4 vertices and 6 indices adds 6 vertices.
// Nothing reaches GL until the frame ends.
void WebGlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    const SDL_Texture* handle = texture ? texture->getHandle() : nullptr;
    // A texture without pixels draws nothing, whereas no texture at all means a plain fill. While
    // warming, the caller has already asked for its images, which is all that is wanted.
    if ((texture && !handle) || _warming) {
        return;
    }
    const unsigned int name = handle ? handle->glName : _white;
    // GL may give a deleted texture's name to a new one, so the serial goes along to tell the two
    // apart.
    const std::uint64_t serial = texture ? texture->getSerial() : 0;
    const int first = static_cast<int>(_vertices.size());
    for (int i = 0; i < indexCount; ++i) {
        const int k = indices[i];
        if (k >= 0 && k < vertexCount) {
            _vertices.push_back(vertices[k]);
        }
    }
    const int count = static_cast<int>(_vertices.size()) - first;
    // Only the last batch can grow, which keeps the drawing order. Its vertices lie right before
    // the new ones: a batch with first 12 and count 6 becomes count 12 and covers 12 to 23.
    if (!_batches.empty() && _batches.back().serial == serial && _batches.back().texture == name &&
        _batches.back().blend == blend) {
        _batches.back().count += count;
    } else {
        _batches.push_back(Batch{name, serial, blend, first, count});
    }
}

void WebGlRenderer::issue(const std::vector<Vertex>& vertices, const std::vector<Batch>& batches,
                          const Color4B& clear, const Mapping& m, bool margins) {
    const Size design = Director::getInstance()->getWinSize();
    glViewport(0, 0, static_cast<GLsizei>(m.width), static_cast<GLsizei>(m.height));
    // Clearing obeys the scissor, so it is off while the whole target, margins included, turns
    // black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the design area is drawn: the margins stay black whatever lies past its edges.
    const int left = static_cast<int>(std::lround(m.offsetX));
    const int bottom = static_cast<int>(std::lround(m.offsetY));
    const int width = static_cast<int>(std::lround(design.width * m.scale));
    const int height = static_cast<int>(std::lround(design.height * m.scale));
    if (margins) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, width, height);
    }
    // This clear falls inside the scissor when margins are on, so the scene's colour fills just
    // the design area. Black is already there.
    if (!(clear == Color4B::BLACK)) {
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glUseProgram(_program);
    // Scales and shifts design units to clip space. With scale 2, offset 40 and a target 800 wide,
    // x = 0 goes to 2 * 40 / 800 - 1 = -0.9, and x = 360 to 360 * 4 / 800 - 0.9 = 0.9.
    glUniform4f(_mapLocation, 2.0f * m.scale / m.width, 2.0f * m.offsetX / m.width - 1.0f,
                2.0f * m.scale / m.height, 2.0f * m.offsetY / m.height - 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int lastBlend = -1;
    for (const Batch& batch : batches) {
        // Blending is switched only when it differs from the batch before.
        if (static_cast<int>(batch.blend) != lastBlend) {
            applyBlend(batch.blend);
            lastBlend = static_cast<int>(batch.blend);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glDisable(GL_SCISSOR_TEST);
}

void WebGlRenderer::endFrame() {
    // The frame counts as unchanged only if colour, mapping, batches and vertices all match a
    // picture that is still valid; invalidate() forces a redraw by clearing _shownValid.
    const bool same = _shownValid && _clearColor == _shownClear && _mapping.scale == _shownMapping.scale &&
                      _mapping.offsetX == _shownMapping.offsetX &&
                      _mapping.offsetY == _shownMapping.offsetY && _mapping.width == _shownMapping.width &&
                      _mapping.height == _shownMapping.height &&
                      sameBatches(_vertices, _shownVertices, _batches, _shownBatches);
    _skipped = _skipUnchanged && same;
    if (_skipped) {
        return;
    }
    issue(_vertices, _batches, _clearColor, _mapping, true);
    // Swapping hands the drawn lists over without copying; the next beginFrame clears what comes
    // back.
    std::swap(_vertices, _shownVertices);
    std::swap(_batches, _shownBatches);
    _shownClear = _clearColor;
    _shownMapping = _mapping;
    _shownValid = true;
    ++_framesDrawn;
}

// Null pixels reserve storage without filling it, as renderToTexture needs. The new handle goes to
// the Texture, whose destructor deletes both it and the GL name.
Texture* WebGlRenderer::makeTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba,
                                    int logicalWidth, int logicalHeight, bool smooth) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Neither filter uses mipmaps and both edges clamp: WebGL 1 requires this for sizes that are
    // not powers of two, which would otherwise sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto* handle = new SDL_Texture{name, pixelWidth, pixelHeight};
    return Texture::create(handle, logicalWidth, logicalHeight);
}

void WebGlRenderer::releaseUnusedTextures() {
    // A picture that only the cache holds belongs to no screen any more.
    for (auto it = _cache.begin(); it != _cache.end();) {
        // The count of 1 is the cache's own reference. Once erased, a later request for the file
        // loads it again.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Walks the tree with drawing switched off so that its images load. True means nothing was left
// for lack of time; a missing root or a nested call also counts as done.
bool WebGlRenderer::warm(Drawable* root, double budgetSeconds) {
    if (!root || _warming) {
        return true;
    }
    // The budget is in seconds and the clock in milliseconds: 0.004 gives 4 ms, and a negative
    // budget counts as 0.
    _warmDeadline = emscripten_get_now() + std::max(0.0, budgetSeconds) * 1000.0;
    _warming = true;
    _warmLeftSome = false;
    _warmLoadedOne = false;
    root->drawInPlace(*this);
    _warming = false;
    return !_warmLeftSome;
}

// Looks in the cache, then among known failures, and only then loads. A failed name is remembered,
// so it is not tried again each frame. The cache owns the reference it takes, so callers get a
// borrowed pointer.
Texture* WebGlRenderer::textureForFile(const std::string& file) {
    const auto found = _cache.find(file);
    if (found != _cache.end()) {
        return found->second;
    }
    if (file.empty() || _failed.count(file)) {
        return nullptr;
    }
    if (_warming) {
        // One new file is let through even after the deadline, so repeated calls with a zero
        // budget still get through the tree. The check comes before loading, so one large image
        // can overrun the budget.
        if (_warmLoadedOne && emscripten_get_now() >= _warmDeadline) {
            _warmLeftSome = true;
            return nullptr; // the sprite asks again when it is drawn or warmed next
        }
        _warmLoadedOne = true;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": missing or unreadable");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, which is the layout makeTexture uploads.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": not a readable image (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    Texture* texture = makeTexture(width, height, pixels, width, height, true);
    stbi_image_free(pixels);
    texture->retain();
    _cache.emplace(file, texture);
    return texture;
}

// For pixels made by the program: sampled with the nearest texel and not put in the cache.
Texture* WebGlRenderer::createTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba,
                                      int logicalWidth, int logicalHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !rgba) {
        return nullptr;
    }
    return makeTexture(pixelWidth, pixelHeight, rgba, logicalWidth, logicalHeight, false);
}

Texture* WebGlRenderer::renderToTexture(Drawable* root) {
    if (!root) {
        return nullptr;
    }
    const Director* director = Director::getInstance();
    const Size design = director->getWinSize();
    float scale = director->getFitScale();
    // Written this way round so that NaN falls back to 1 as well as zero and negatives.
    if (!(scale > 0)) {
        scale = 1;
    }
    // The picture has the screen's resolution but design-sized logical measures: 480 x 320 at
    // scale 1.5 gives 720 x 480 pixels, still reported as 480 x 320.
    const int width = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    Texture* texture = makeTexture(width, height, nullptr, static_cast<int>(std::lround(design.width)),
                                   static_cast<int>(std::lround(design.height)), true);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getHandle()->glName,
                           0);

    // The frame being gathered waits while the picture is drawn at once. Design y = 0 lands in the
    // texture's first row, so the picture is stored bottom row first.
    std::vector<Vertex> savedVertices;
    std::vector<Batch> savedBatches;
    std::swap(savedVertices, _vertices);
    std::swap(savedBatches, _batches);
    const bool wasWarming = _warming;
    // Warming is suspended, or drawTriangles would gather nothing for the snapshot.
    _warming = false;
    root->drawInPlace(*this);
    issue(_vertices, _batches, Color4B::BLACK,
          Mapping{scale, 0, 0, static_cast<float>(width), static_cast<float>(height)}, false);
    std::swap(savedVertices, _vertices);
    std::swap(savedBatches, _batches);
    _warming = wasWarming;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only the framebuffer object goes; the texture keeps the picture.
    glDeleteFramebuffers(1, &framebuffer);
    // Makes the next endFrame draw instead of relying on the earlier picture.
    _shownValid = false;
    return texture;
}

bool WebGlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    width = static_cast<int>(_mapping.width);
    height = static_cast<int>(_mapping.height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Drawn again now: the canvas's buffer is not kept between frames.
    issue(_shownVertices, _shownBatches, _shownClear, _shownMapping, true);
    std::vector<std::uint8_t> upsideDown(static_cast<std::size_t>(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    rgba.resize(upsideDown.size());
    const std::size_t row = static_cast<std::size_t>(width * 4);
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &upsideDown[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    return true;
}

bool WebGlRenderer::sameBatches(const std::vector<Vertex>& va, const std::vector<Vertex>& vb,
                                const std::vector<Batch>& ba, const std::vector<Batch>& bb) {
    // Sizes are compared first, as the cheapest way to find a difference.
    if (va.size() != vb.size() || ba.size() != bb.size()) {
        return false;
    }
    // The start index needs no check: batches follow one another, so equal counts mean equal
    // starts.
    for (std::size_t i = 0; i < ba.size(); ++i) {
        if (ba[i].serial != bb[i].serial || ba[i].texture != bb[i].texture || ba[i].blend != bb[i].blend ||
            ba[i].count != bb[i].count) {
            return false;
        }
    }
    // Compares bytes, so even 0.0 against -0.0 counts as a change; that costs one redraw and
    // nothing more.
    return va.empty() || std::memcmp(va.data(), vb.data(), va.size() * sizeof(Vertex)) == 0;
}

} // namespace engine
