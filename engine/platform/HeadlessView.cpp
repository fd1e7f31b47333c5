#include "engine/platform/HeadlessView.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

HeadlessView* HeadlessView::create(const std::string& title, int width, int height) {
    auto* view = new HeadlessView();
    if (view->init(title, width, height)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool HeadlessView::init(const std::string& title, int width, int height) {
    _title = title;
    if (width <= 0 || height <= 0) {
        Log::message("headless view: a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels cannot be drawn");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Nothing reads SDL's events here, so SDL must not turn SIGINT and SIGTERM into quit events
        // that no one sees: the signals keep their usual effect and a headless run can be stopped.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The dummy driver needs no display; an explicit SDL_VIDEODRIVER still wins over the hint.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        _ownsVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    _sdlRenderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    if (!_sdlRenderer) {
        Log::message(std::string("headless view: no software renderer: ") + SDL_GetError());
        return false;
    }
    _width = width;
    _height = height;
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    return true;
}

void HeadlessView::setFrameSize(float, float) {
    restoreFrameSize();
}

void HeadlessView::restoreFrameSize() {
    Director::getInstance()->setFrameSize(static_cast<float>(_width), static_cast<float>(_height));
}

HeadlessView::~HeadlessView() {
    _renderer.reset(); // its textures go before the SDL renderer that made them
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Renderer* HeadlessView::getRenderer() {
    return _renderer.get();
}

void HeadlessView::flush() {
    // Drawing is queued inside SDL; the surface holds the frame only once the queue has run.
    SDL_RenderFlush(_sdlRenderer);
}

void HeadlessView::present() {
    flush();
}

bool HeadlessView::saveScreenshot(const std::string& pngPath) {
    if (!_renderer || _renderer->getFramesDrawn() == 0) {
        return false;
    }
    flush();
    std::string error;
    if (!PngWriter::writeSurface(_surface, pngPath, error)) {
        Log::message(pngPath + ": cannot write the screenshot (" + error + ")");
        return false;
    }
    return true;
}

Color4B HeadlessView::getPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B::BLACK;
    }
    flush();
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    Uint32 pixel = 0;
    SDL_memcpy(&pixel, row + x * 4, sizeof pixel);
    Color4B color;
    SDL_GetRGBA(pixel, _surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

} // namespace engine
