/*
 * Lets a test read back what a node draws: drawTriangles appends to the public quads list, which
 * grows across frames until the test clears it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace uitest {

// Keeps every quad it is asked to draw; any file "loads" as one stand-in texture.
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
    };

    // Takes a reference of its own, given back in the destructor, so the texture lives as long as
    // the renderer.
    RecordingRenderer() : _texture(engine::Texture::create(nullptr, 1, 1)) { _texture->retain(); }
    ~RecordingRenderer() override { _texture->release(); }

    void beginFrame(const engine::Color4B&) override {}
    void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount, const int*,
                       int, engine::BlendMode) override {
        // The vertices are copied because the array is the caller's and need not outlast the call;
        // indices and blend mode are dropped.
        quads.push_back(Quad{texture, std::vector<engine::Vertex>(vertices, vertices + vertexCount)});
    }
    void endFrame() override {}
    engine::Texture* textureForFile(const std::string&) override { return _texture; }

    engine::Texture* texture() const { return _texture; }
    std::vector<Quad> quads;

private:
    engine::Texture* _texture;
};

} // namespace uitest
