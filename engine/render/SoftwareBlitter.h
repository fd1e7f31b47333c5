#pragma once

#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// Draws an upright picture quad that is scaled or tinted, or a see-through fill, straight into a
// 32-bit window surface. SDL's software renderer takes its slowest per-pixel paths for those (three
// to six times its plain copy); these loops use its own arithmetic, sampling the nearest texel.
class SoftwareBlitter {
public:
    // An upright rectangle in whole pixels (right and bottom exclusive), the picture's texture
    // coordinates at its left, top, right and bottom edges (mirrored when left exceeds right), and
    // the colour it is drawn in.
    struct Quad {
        int left = 0, top = 0, right = 0, bottom = 0;
        float uLeft = 0, vTop = 0, uRight = 1, vBottom = 1;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };

    // Whether surface is one these loops draw into: 32 bits, 8 bits a channel, alpha or none on top.
    static bool drawsInto(const SDL_Surface* surface);
    // Blends the picture (ARGB8888 pixels, pitch in bytes) over the surface, within clip.
    void blit(const std::uint32_t* pixels, int pitch, int width, int height, SDL_Surface* surface,
              const SDL_Rect& clip, const Quad& quad, bool additive);
    // Blends the quad's colour over the surface, within clip.
    static void fill(SDL_Surface* surface, const SDL_Rect& clip, const Quad& quad, bool additive);

private:
    std::vector<int> _columns; // the texel column of each pixel of a row, reused from call to call
};

} // namespace engine
