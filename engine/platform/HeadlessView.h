#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/core/View.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderer;

// Draws every frame with SDL's software renderer into a surface in memory: no display, no window
// (SDL's dummy video driver). Screenshots and the tests' pixel checks read that surface.
class HeadlessView : public View {
public:
    // A frame of width x height pixels; sets the director's frame size to it. Null, with a message,
    // when SDL cannot make the surface or the renderer.
    static HeadlessView* create(const std::string& title, int width, int height);
    ~HeadlessView() override;

    Renderer* getRenderer() override;
    void present() override;
    // The picture keeps the size it was made with: the director is given that size.
    void setFrameSize(float width, float height) override;
    void restoreFrameSize() override;
    // Writes the last drawn frame as PNG; false before the first frame or when the file cannot be written.
    bool saveScreenshot(const std::string& pngPath) override;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // A pixel of the last drawn frame, x right and y down from the top-left; black outside the frame.
    Color4B getPixel(int x, int y);

private:
    HeadlessView() = default;
    bool init(const std::string& title, int width, int height);
    void flush();

    int _width = 0;
    int _height = 0;
    bool _ownsVideo = false;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

} // namespace engine
