#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

// The engine's textures name their pixels through this handle type; on the web it holds the name of
// a WebGL texture, which the texture deletes when it goes.
struct SDL_Texture {
    unsigned int glName = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

namespace engine {

// Draws the scene graph with WebGL 1 (OpenGL ES 2) into the page's canvas. Design units (y up) map to
// the canvas with the director's show-all fitting; the letterbox margins stay black. Consecutive
// triangles of one texture and blend mode go out in one draw call. Images are decoded with
// stb_image from the packed file system; snapshots draw into a framebuffer's texture.
class WebGlRenderer : public Renderer {
public:
    // Needs the page's WebGL context current.
    WebGlRenderer();
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    Texture* textureForFile(const std::string& file) override;
    Texture* createTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba, int logicalWidth,
                           int logicalHeight) override;
    Texture* renderToTexture(Drawable* root) override;
    void setSkipUnchangedFrames(bool on) override { _skipUnchanged = on; }
    void invalidate() override { _shownValid = false; }
    bool wasFrameSkipped() const override { return _skipped; }
    void releaseUnusedTextures() override;
    bool warm(Drawable* root, double budgetSeconds) override;
    bool isWarming() const override { return _warming; }

    // Frames drawn so far (skipped ones not counted).
    std::uint64_t getFramesDrawn() const { return _framesDrawn; }
    // The canvas's pixels of the last frame drawn, RGBA rows from the top.
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

private:
    struct Mapping {
        float scale = 1, offsetX = 0, offsetY = 0, width = 1, height = 1;
    };
    struct Batch {
        unsigned int texture;
        std::uint64_t serial;
        BlendMode blend;
        int first, count;
    };
    Texture* makeTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba, int logicalWidth,
                         int logicalHeight, bool smooth);
    void updateWindowMapping();
    static bool sameBatches(const std::vector<Vertex>& va, const std::vector<Vertex>& vb,
                            const std::vector<Batch>& ba, const std::vector<Batch>& bb);
    // Draws the frame's batches into the bound framebuffer of width x height pixels.
    void issue(const std::vector<Vertex>& vertices, const std::vector<Batch>& batches, const Color4B& clear,
               const Mapping& mapping, bool margins);

    unsigned int _program = 0;
    unsigned int _buffer = 0;
    unsigned int _white = 0;
    int _mapLocation = -1;
    Mapping _mapping;
    // The frame's vertices in draw order (indices expanded) and its draw calls.
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    Color4B _clearColor;
    // What the canvas shows, to skip a frame that would draw the same again.
    std::vector<Vertex> _shownVertices;
    std::vector<Batch> _shownBatches;
    Color4B _shownClear;
    Mapping _shownMapping;
    bool _shownValid = false;
    bool _skipUnchanged = false;
    bool _skipped = false;
    // While warming, drawing gathers nothing and files load until the deadline passes.
    bool _warming = false;
    bool _warmLeftSome = false;
    bool _warmLoadedOne = false;
    double _warmDeadline = 0;                         // emscripten_get_now() milliseconds
    std::unordered_map<std::string, Texture*> _cache; // retained
    std::unordered_set<std::string> _failed;
    std::uint64_t _framesDrawn = 0;
};

} // namespace engine
