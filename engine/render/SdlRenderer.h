#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBlitter.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SmoothQuadPainter;
class TextureCache;

// Draws through an SDL_Renderer with SDL_RenderGeometry. Design units (y up) become pixels with the
// director's show-all fitting: the design area is scaled by the fit scale, centred, and the
// letterbox margins around it are cleared black at the end of every frame. The same code draws
// into a window, into a software surface (headless) and into an off-screen texture (snapshots).
class SdlRenderer : public Renderer {
public:
    // Draws with renderer, which the caller keeps and destroys after this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    Texture* textureForFile(const std::string& file) override;
    Texture* createTexture(int pixelWidth, int pixelHeight, const std::uint8_t* rgba, int logicalWidth,
                           int logicalHeight) override;
    Texture* renderToTexture(Drawable* root) override;
    void setSkipUnchangedFrames(bool on) override;
    void invalidate() override { _shownValid = false; }
    bool wasFrameSkipped() const override { return _skipped; }
    bool warm(Drawable* root, double budgetSeconds) override;
    void willDraw(Drawable* root) override;
    // Starts decoding, without uploading or waiting, what drawing root needs and is not loaded,
    // when the texture cache decodes in the background.
    void prefetch(Drawable* root);
    bool loadAhead(Drawable* root) override;
    bool loadsAhead() const override;
    bool isWarming() const override { return _warming; }
    bool mayPrepareNow() override;
    void releaseUnusedTextures() override;
    std::size_t getTextureBytes() const override;
    std::size_t getTextureCount() const override { return _live.size(); }

    SDL_Renderer* getHandle() const { return _renderer; }
    // Whether the last frame drawn redrew only the pixel rectangle given here, the rest of the
    // target keeping the frame before; then presenting that rectangle is enough. Only SDL's software
    // renderer, whose target keeps its pixels from frame to frame, draws such frames.
    bool getRedrawnArea(int& x, int& y, int& width, int& height) const;
    // The rectangles of that area, apart from each other (changes far apart are drawn apart); empty
    // when the last frame was drawn whole or skipped.
    struct PixelRect {
        int x, y, width, height;
    };
    const std::vector<PixelRect>& getRedrawnRects() const { return _redrawnRects; }
    // Whether the last frame drawn took its first draws from its backdrop (below) or from the window
    // as it stood, instead of drawing them.
    bool wasDrawnOverBackdrop() const { return _overBackdrop && !_skipped; }
    TextureCache& getTextureCache() { return *_cache; }
    // The SDL pixel format the renderer's textures are made in.
    std::uint32_t getFastFormat() const { return _fastFormat; }
    // Frames finished with endFrame so far.
    std::uint64_t getFramesDrawn() const { return _framesDrawn; }
    // An autoreleased texture of surface's pixels in the renderer's fast pixel format; smooth
    // samples linearly when scaled. Null, with SDL's reason in error, when SDL refuses.
    Texture* createTextureFromSurface(SDL_Surface* surface, int logicalWidth, int logicalHeight, bool smooth,
                                      std::string& error);

private:
    friend class Texture;
    // Design units to pixels: px = x * scaleX + offsetX, py = y * scaleY + offsetY.
    struct Mapping {
        float scaleX = 1, offsetX = 0, scaleY = -1, offsetY = 0;
    };
    void updateWindowMapping();
    // Wraps handle in an autoreleased texture that this renderer tracks.
    Texture* adopt(SDL_Texture* handle, int width, int height);
    // A texture going away stops being tracked.
    void forget(Texture* texture);
    void applyBlend(Texture* texture, BlendMode blend);
    // The SDL side of beginFrame, drawTriangles and endFrame.
    void issueBegin(const Color4B& clearColor);
    void issueTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount, BlendMode blend);
    void issueEnd();
    // Indices of the frame's vertices as they stand in _scratch, through SDL_RenderGeometry.
    void issueGeometry(Texture* texture, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend);

    // A frame's draw calls, kept while unchanged frames are skipped: compared with the last frame
    // drawn, and issued to SDL only when they differ.
    struct RecordedDraw {
        Texture* texture;
        std::uint64_t textureSerial;
        BlendMode blend;
        int firstVertex, vertexCount, firstIndex, indexCount;
    };
    struct FrameRecord {
        Color4B clearColor;
        Mapping mapping;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<RecordedDraw> draws;
        void clear();
        bool sameAs(const FrameRecord& other) const;
        // Whether draw a of frameA draws what draw b of frameB draws.
        static bool sameDraw(const FrameRecord& frameA, const RecordedDraw& a, const FrameRecord& frameB,
                             const RecordedDraw& b);
    };
    // Pixel bounds of one recorded draw.
    struct Bounds {
        float left, top, right, bottom;
    };
    Bounds boundsOf(const FrameRecord& frame, const RecordedDraw& draw) const;
    // A quad the blitter draws, and the pixel size of its picture.
    struct BlitterQuad {
        SoftwareBlitter::Quad quad;
        int width = 0, height = 0;
    };
    // Whether the blitter draws this quad (upright, one colour; a picture it can read, scaled or
    // tinted, or a see-through fill), and what it draws.
    bool blitterTakes(const Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                      const SDL_Vertex& d, BlitterQuad& upright) const;
    // Draws the quad with the blitter into the window; false (nothing drawn) where it cannot.
    bool blitDirectly(Texture* texture, const BlitterQuad& upright, BlendMode blend);
    // A recorded quad of one colour, its edges upright, cut down to the window's area.
    void clipFillToWindow(Vertex* quad) const;
    // Where the frame being ended differs from the one shown, when the two are alike but for a few
    // draws that changed (moved, changed colour or picture); false when the whole frame must be
    // drawn again.
    bool findChangedArea(std::vector<PixelRect>& areas) const;
    // Draws again only what lies in area, clipped to it, of the frame's first draws.
    void issueArea(const PixelRect& area, std::size_t draws);
    // Where the frame being ended, in its first draws, differs from before in its first drawsBefore,
    // when only a few of those changed, came or went and the frame is drawn pixel for pixel; false
    // when they must be drawn whole.
    bool changedAreasBetween(const FrameRecord& before, std::size_t draws, std::size_t drawsBefore,
                             std::vector<PixelRect>& areas) const;
    // How many draws, from the first, frames a and b have alike (none when they are drawn with
    // different mappings or clear colours).
    static std::size_t sameLeadingDraws(const FrameRecord& a, const FrameRecord& b);
    // Draws the frame being ended as a copy of the backdrop and the draws after those it holds, when
    // the frame begins with them; or, when the frame begins with draws that the frame shown began
    // with too and that are worth keeping, draws them (unless the window shows just them already),
    // keeps the window as the new backdrop and draws the rest. False, with nothing drawn, otherwise.
    bool issueOverBackdrop();
    // Copies what the window shows now into the backdrop, as the picture of the frame's first draws.
    // Only the given areas of it, when given (the rest of the backdrop is still right).
    void keepWindowAsBackdrop(std::size_t draws, int width, int height,
                              const std::vector<PixelRect>* areas = nullptr);
    void dropBackdrop();

    SDL_Renderer* _renderer;
    std::unique_ptr<TextureCache> _cache;
    std::unique_ptr<SmoothQuadPainter> _painter; // turned pictures, on SDL's software renderer
    std::uint32_t _fastFormat;
    bool _software; // SDL's software renderer: quads are prepared for its blit path
    // A software renderer of a window: the blitter draws straight into the window's pixels.
    bool _blitsIntoWindow = false;
    Mapping _mapping;
    std::vector<SDL_Vertex> _scratch;
    std::vector<int> _indexScratch;
    std::unordered_set<Texture*> _live; // every texture made here that still exists
    std::uint64_t _framesDrawn = 0;
    int _drawBlend = -1; // the renderer's colour-fill blend mode as last set
    // While warming, drawing issues nothing and files load until the deadline passes.
    bool _warming = false;
    bool _warmLeftSome = false;      // a file was refused for want of time
    std::uint64_t _warmDeadline = 0; // SDL performance counter
    bool _warmLoadedOne = false;
    bool _warmPreparedOne = false; // a node made what it draws from (a label its text)
    bool _warmMayWait = false;     // a long warm's second look, which waits for decodes under way
    bool _prefetching = false;     // a warm that only starts decodes
    // What the frame being drawn draws (until endFrame), and whether it was prefetched this frame;
    // the root of the frame before, only compared, so that a new one is prefetched at once.
    Drawable* _drawRoot = nullptr;
    bool _drawRootPrefetched = false;
    const Drawable* _lastDrawRoot = nullptr;
    bool _skipUnchanged = false;
    bool _recording = false;  // between beginFrame and endFrame while skipping unchanged frames
    bool _shownValid = false; // _shown holds what the window shows now
    bool _skipped = false;
    bool _partial = false; // the last frame drawn redrew only _redrawn
    int _redrawn[4] = {0, 0, 0, 0};
    std::vector<PixelRect> _redrawnRects;
    FrameRecord _frame;
    FrameRecord _shown;
    // The picture of the first draws of frames that stay alike while what is drawn over them
    // changes (a screen under a fading curtain, a map under a dialog that grows), kept in a
    // texture of the window's size and format, with the draws it holds.
    SoftwareBlitter _blitter;
    // The size of what the frame being recorded is drawn into.
    int _outputWidth = 0;
    int _outputHeight = 0;
    SDL_Texture* _backdrop = nullptr;
    int _backdropWidth = 0;
    int _backdropHeight = 0;
    FrameRecord _backdropDraws;
    bool _overBackdrop = false;
};

} // namespace engine
