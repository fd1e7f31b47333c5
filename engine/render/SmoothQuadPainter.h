#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Draws turned pictures smoothly for SDL's software renderer, whose triangles take the nearest
// texel and leave stair-stepped edges. The quad is resampled here, bilinearly, with the share of
// each pixel it covers as alpha along its edges, into a small texture that is then blitted pixel for
// pixel, tinted and blended as the quad asks. A quarter or half turn keeps its corners on whole
// pixels, as the renderer's unturned blits do, so pictures side by side leave no seam.
//
// Renderings are kept and blitted again while a quad keeps its shape, its picture and its place
// within a pixel (a still or sliding star is resampled once); the pictures' pixels, read back from
// their textures, are kept too. Both are bounded in count and in bytes, the least recently used
// going first; a rendering's texture is reused for the next one that fits, and what three frames in a
// row did not draw is let go.
class SmoothQuadPainter {
public:
    // Draws through renderer, a software renderer, which the caller keeps until this object goes.
    explicit SmoothQuadPainter(SDL_Renderer* renderer);
    ~SmoothQuadPainter();
    SmoothQuadPainter(const SmoothQuadPainter&) = delete;
    SmoothQuadPainter& operator=(const SmoothQuadPainter&) = delete;

    // Whether the quad a, b, c, d (pixels, corners in order around) is one this painter draws: a
    // parallelogram on screen and in its picture, one colour at every corner, turned off the pixel
    // grid or by a quarter turn, and not larger than a rendering may be.
    static bool takes(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d);
    // Draws such a quad of texture (serial names its pixels) with an SDL blend mode, in the frame
    // numbered frame; false, having drawn nothing, when its pixels cannot be read or no texture can
    // be made.
    bool draw(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex& a, const SDL_Vertex& b,
              const SDL_Vertex& d, int blendMode, std::uint64_t frame);
    // The frame numbered frame is drawn: what the last frames did not draw is let go.
    void endFrame(std::uint64_t frame);
    // Lets go of every rendering and every picture's pixels.
    void clear();
    // The bytes held: renderings' textures and pictures' pixels.
    std::size_t getBytes() const;

private:
    // What a rendering depends on: the picture, the corners' texel positions, the quad's two edges
    // and the place of its first corner within a pixel, and whether its corners sit on whole pixels.
    struct Key {
        std::uint64_t serial;
        float texel[6];
        float edges[4];
        float fraction[2];
        bool onPixels;
        bool operator==(const Key& other) const;
    };
    struct Rendering {
        Key key;
        SDL_Texture* texture;
        int capacityWidth, capacityHeight; // the texture's size; the rendering may use less
        int width, height;
        int left, top; // of the rendering, in pixels from the whole pixel of the first corner
        std::uint64_t lastUsed;
        std::uint64_t lastFrame;
        bool drawnAgain; // found kept at its last draw, not made anew
    };
    struct Picture {
        std::uint64_t serial;
        int x, y, width, height;           // the part of the texture read back
        std::vector<std::uint32_t> pixels; // ARGB, the colours multiplied by the alpha
        std::uint64_t lastUsed;
        std::uint64_t lastFrame;
    };

    // Lets go of the renderings and pictures that the last frames did not draw.
    void letGoOfUnused();
    const Picture* pictureFor(SDL_Texture* texture, std::uint64_t serial, int x, int y, int width,
                              int height);
    Rendering* render(SDL_Texture* texture, const Key& key);
    Rendering* slotFor(int width, int height, int leastWidth, int leastHeight);
    void resample(const Picture& picture, const Key& key, int left, int top, int width, int height);

    SDL_Renderer* _renderer;
    std::vector<Rendering> _renderings;
    std::vector<Picture> _pictures;
    std::vector<std::uint32_t> _scratch;
    std::uint64_t _tick = 0;  // draws so far, for the least recently used
    std::uint64_t _frame = 0; // the frame being drawn
};

} // namespace engine
