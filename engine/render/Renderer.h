#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class Drawable;
class Texture;

enum class BlendMode { Normal, Additive };

// One corner of a triangle in design units (y up), with its colour and texture coordinate (0..1,
// v down from the image's top).
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// The texture coordinates at a quad's four edges (0..1, v down from the image's top); left above
// right, or top above bottom, mirrors the picture.
struct QuadUV {
    float left, right, top, bottom;
};

// Where the scene graph is drawn. The director owns none of it: with no renderer set, nothing is
// drawn and the rest of the frame runs the same. Implementations map design units to pixels with the
// director's show-all fitting.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    // Triangles from vertices by indices; a null texture fills with the vertex colours.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    // The node-space rectangle rect through nodeToWorld as two triangles, its edges sampling uv of
    // texture, or a plain fill when texture is null, in colour.
    void drawQuad(Texture* texture, const AffineTransform& nodeToWorld, const Rect& rect, const QuadUV& uv,
                  const Color4B& colour, BlendMode blend);
    // Whether the node-space rectangle rect through nodeToWorld lies wholly outside the design area,
    // so drawing it would show nothing (a part of a long map scrolled away).
    static bool isOutOfSight(const AffineTransform& nodeToWorld, const Rect& rect);
    // The texture of an image file through the texture cache; null (reported once) when it cannot load.
    virtual Texture* textureForFile(const std::string& file) = 0;

    // A texture of RGBA pixels (4 bytes a pixel, rows from the top) that shows at logicalWidth x
    // logicalHeight design units; autoreleased. Null when the renderer cannot make textures.
    virtual Texture* createTexture([[maybe_unused]] int pixelWidth, [[maybe_unused]] int pixelHeight,
                                   [[maybe_unused]] const std::uint8_t* rgba,
                                   [[maybe_unused]] int logicalWidth, [[maybe_unused]] int logicalHeight) {
        return nullptr;
    }
    // Draws root (with its parent's world transform) once into a new texture of the design size,
    // rows stored bottom first (upside down); autoreleased. Null when the renderer has no off-screen
    // targets.
    virtual Texture* renderToTexture([[maybe_unused]] Drawable* root) { return nullptr; }

    // While on, a frame whose draw calls equal those of the last frame drawn is not drawn again
    // (endFrame issues nothing and wasFrameSkipped says so), so a still screen costs no drawing and
    // no presenting. The real-time loop turns it on; fixed-step runs draw every frame.
    virtual void setSkipUnchangedFrames([[maybe_unused]] bool on) {}
    // The next frame is drawn even if unchanged (the window was exposed or resized).
    virtual void invalidate() {}
    // Whether the last endFrame drew nothing because the frame had not changed.
    virtual bool wasFrameSkipped() const { return false; }

    // Lets go of the textures of image files that nothing shows or holds any more (a screen that
    // left); they load again when next needed.
    virtual void releaseUnusedTextures() {}

    // Pixel memory of the textures that exist now, in bytes, and how many there are (what a screen
    // holds, for measuring).
    virtual std::size_t getTextureBytes() const { return 0; }
    virtual std::size_t getTextureCount() const { return 0; }

    // Loads what drawing root would need (the textures of its images) without drawing anything,
    // loading for about budgetSeconds at most (at least one file); true once nothing is left to load.
    // The director warms a scene this way during the fade that leads to it.
    virtual bool warm([[maybe_unused]] Drawable* root, [[maybe_unused]] double budgetSeconds) { return true; }
    // Told by the director before each frame that draws root. A renderer that decodes pictures off
    // the frame starts on those root needs and has not loaded, when root is new or when drawing it
    // meets such a picture, so that they decode side by side rather than in turn.
    virtual void willDraw([[maybe_unused]] Drawable* root) {}
    // True while warm() visits: a picture that is shown but fully transparent now (the first pose of
    // a fade-in) still has its texture loaded, since it will be drawn in a moment.
    virtual bool isWarming() const { return false; }
    // Whether a node may now make what it draws from (a label rasterizing its text): always, but
    // within a warm only while the warm's time lasts (at least once a warm); refused, the warm is
    // left unfinished and the node makes it when it is drawn or warmed next.
    virtual bool mayPrepareNow() { return true; }
    // Prepares, a step a call, what drawing root will need while root is not shown yet (a dialog
    // built ahead of its opening): its texts made into textures, its pictures decoded off the frame
    // and uploaded, one a call; true once nothing is left. A renderer that loads pictures on the
    // frame does nothing here: they load when first drawn, as they always did.
    virtual bool loadAhead([[maybe_unused]] Drawable* root) { return true; }
    // Whether loadAhead does anything: pictures decode off the frame.
    virtual bool loadsAhead() const { return false; }
};

} // namespace engine
