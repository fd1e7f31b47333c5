#include "engine/platform/WindowView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// Room left for the title bar and the desktop's panels when the display is too small.
constexpr int kDecorationAllowance = 64;
// A fast spin of the wheel counts as at most this many steps in one event.
constexpr int kMaxWheelSteps = 5;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Whether the machine has a device that draws GL in hardware: a DRM render node or card (Mesa's
// drivers) or an NVIDIA device. Without one, every GL is a software rasteriser.
bool hasGraphicsDevice() {
    const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string(forced) != "0") {
        return false;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// Whether the current GL context (of an SDL opengl renderer just made) draws on the processor.
bool isSoftwareRasteriser() {
    if (!SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) {
        return false;
    }
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (renderer.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Why no window can be seen before SDL is asked: neither an X nor a Wayland display is named, and
// no video driver was chosen (SDL would fall back to drawing off screen, invisibly). Empty when a
// display may be there.
std::string displayProblem() {
    const auto isSet = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) {
        return "";
    }
    return "DISPLAY and WAYLAND_DISPLAY are unset";
}

// Why the video driver SDL started shows nothing: it fell back to one that draws nowhere. A driver
// named in SDL_VIDEODRIVER was asked for, and is taken as it is.
std::string fallbackDriverProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (chosen && *chosen)) {
        return "";
    }
    const std::string name = driver;
    if (name == "offscreen" || name == "dummy") {
        return "SDL found no display and fell back to its '" + name + "' video driver, which shows nothing";
    }
    return "";
}

// A window of width x height pixels, scaled down uniformly where the display is too small for it.
std::pair<int, int> fittedToDisplay(int width, int height) {
    SDL_Rect usable;
    if (width > 0 && height > 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        const float fit =
            std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                      static_cast<float>(usable.h - kDecorationAllowance) / static_cast<float>(height)});
        if (fit > 0 && fit < 1) {
            return {std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * fit))),
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * fit)))};
        }
    }
    return {std::max(1, width), std::max(1, height)};
}

} // namespace

std::vector<std::string> WindowView::rendererNames() {
    std::vector<std::string> names;
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) {
            names.emplace_back(info.name);
        }
    }
    return names;
}

WindowView* WindowView::create(const std::string& title, const std::string& rendererName) {
    auto* view = new WindowView();
    if (view->init(title, rendererName)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool WindowView::init(const std::string& title, const std::string& rendererName) {
    _title = title;
    const std::string noDisplay = displayProblem();
    if (!noDisplay.empty()) {
        Log::message("window: no usable display: " + noDisplay);
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::message(std::string("window: no usable display: SDL's video did not start (") +
                         SDL_GetError() + ")");
            return false;
        }
        _ownsVideo = true;
    }
    if (const std::string fallback = fallbackDriverProblem(); !fallback.empty()) {
        Log::message("window: no usable display: " + fallback);
        return false;
    }
    // Mouse and touch stay apart: each is mapped here once, and SDL's synthesised copies are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    const auto [width, height] = fittedToDisplay(kWindowWidth, kWindowHeight);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::message(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    if (!createRenderer(rendererName)) {
        Log::message(std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    updateFrameSize();
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    // A window decodes the pictures of the scene to come while frames go on; headless runs do not.
    _renderer->getTextureCache().decodeInBackground();
    return true;
}

WindowView::~WindowView() {
    _renderer.reset(); // its textures go before the SDL renderer that made them
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (_ownsControllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void WindowView::createSoftwareRenderer() {
    // Without this SDL may back the window's pixels with a GL texture, loading the GL driver after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

bool WindowView::createRenderer(const std::string& rendererName) {
    const char* fromEnvironment = SDL_getenv("SDL_RENDER_DRIVER");
    const bool sdlChooses = rendererName.empty() && fromEnvironment && *fromEnvironment;
    if (rendererName == "software" || (rendererName.empty() && !sdlChooses && !hasGraphicsDevice())) {
        createSoftwareRenderer();
        return _sdlRenderer != nullptr;
    }
    if (!rendererName.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName.c_str());
    }
    _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!_sdlRenderer) {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, 0);
    }
    if (_sdlRenderer && rendererName.empty() && !sdlChooses && isSoftwareRasteriser()) {
        // A graphics device, but GL draws on the processor (a virtual display): the software
        // renderer does the same work with less memory.
        SDL_DestroyRenderer(_sdlRenderer);
        createSoftwareRenderer();
    }
    return _sdlRenderer != nullptr;
}

void WindowView::openPadsOnceShown() {
    // Half a second after the first frame: the opening's first frames are drawn undisturbed.
    constexpr Uint64 kAfterFirstFrameMs = 500;
    if (!_shown || _padsTried || SDL_GetTicks64() < _firstShownMs + kAfterFirstFrameMs) {
        return;
    }
    _padsTried = true;
    // Game pads play as the keyboard does; a machine without the subsystem plays without them. The
    // subsystem starts after the first frame is on the screen (it looks for devices, a millisecond
    // or two); pads plugged in before then come as SDL_CONTROLLERDEVICEADDED all the same.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _ownsControllers = true;
    }
}

Renderer* WindowView::getRenderer() {
    return _renderer.get();
}

bool WindowView::setIcon(const std::string& pngPath) {
    const ImageLoader::Decoded icon = ImageLoader::decode(pngPath, SDL_PIXELFORMAT_RGBA32);
    if (!icon.surface) {
        Log::warnOnce(pngPath, pngPath + ": cannot load the window icon (" + icon.error + ")");
        return false;
    }
    SDL_SetWindowIcon(_window, icon.surface);
    SDL_FreeSurface(icon.surface);
    return true;
}

std::string WindowView::getDriverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_sdlRenderer, &info) == 0 && info.name ? info.name : "";
}

void WindowView::updateFrameSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_sdlRenderer, &width, &height) != 0) {
        SDL_GetWindowSize(_window, &width, &height);
    }
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

bool WindowView::syncFrameSize() {
    int width = 0;
    int height = 0;
    if (!_sdlRenderer || SDL_GetRendererOutputSize(_sdlRenderer, &width, &height) != 0) {
        return false;
    }
    const Size frame = Director::getInstance()->getFrameSize();
    if (frame.width == static_cast<float>(width) && frame.height == static_cast<float>(height)) {
        return false;
    }
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    _renderer->invalidate();
    return true;
}

void WindowView::setFrameSize(float width, float height) {
    if (!_window) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) == 0) {
        const auto [w, h] =
            fittedToDisplay(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
        SDL_SetWindowSize(_window, w, h);
    }
    updateFrameSize();
    _renderer->invalidate();
}

Vec2 WindowView::toDesign(float windowX, float windowY) const {
    // Mouse coordinates are window points; on a high-density display the drawable has more pixels.
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSize(_window, &pointsW, &pointsH);
    const Size frame = Director::getInstance()->getFrameSize();
    const float sx = pointsW > 0 ? frame.width / static_cast<float>(pointsW) : 1.0f;
    const float sy = pointsH > 0 ? frame.height / static_cast<float>(pointsH) : 1.0f;
    return Director::getInstance()->convertFrameToDesign(Vec2(windowX * sx, windowY * sy));
}

void WindowView::cancelOpenTouch() {
    if (_pointer != Pointer::None) {
        // At once, not queued: the game hears of it before it goes to the background.
        dispatcher()->dispatchTouch(TouchPhase::Cancelled, _lastTouch);
        _pointer = Pointer::None;
        tell(InputScript::Kind::Cancel);
    }
}

bool WindowView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateFrameSize();
            _renderer->invalidate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseKey(KeyCode::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            releaseKey(KeyCode::FocusGained);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            _renderer->invalidate(); // the window's pixels were lost: draw the still frame again
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimised) {
                _minimised = true;
                _lifecycle = Lifecycle::Background;
                cancelOpenTouch();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (_minimised) {
                _minimised = false;
                _lifecycle = Lifecycle::Foreground;
            }
            _renderer->invalidate();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            _pointer == Pointer::None) {
            _pointer = Pointer::Mouse;
            _lastTouch = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            queueTouch(TouchPhase::Began);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && _pointer == Pointer::Mouse) {
            _lastTouch = toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            queueTouch(TouchPhase::Moved);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            _pointer == Pointer::Mouse) {
            _pointer = Pointer::None;
            _lastTouch = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            queueTouch(TouchPhase::Ended);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool down = event.type == SDL_FINGERDOWN;
        if (down && _pointer == Pointer::None) {
            _pointer = Pointer::Finger;
            _fingerId = event.tfinger.fingerId;
        } else if (_pointer != Pointer::Finger || event.tfinger.fingerId != _fingerId || down) {
            break; // a second finger: the game has one touch
        }
        // Finger positions are fractions of the window.
        const Size frame = Director::getInstance()->getFrameSize();
        _lastTouch = Director::getInstance()->convertFrameToDesign(
            Vec2(event.tfinger.x * frame.width, event.tfinger.y * frame.height));
        TouchPhase phase = TouchPhase::Moved;
        if (down) {
            phase = TouchPhase::Began;
        } else if (event.type == SDL_FINGERUP) {
            phase = TouchPhase::Ended;
            _pointer = Pointer::None;
        }
        queueTouch(phase);
        break;
    }
    case SDL_KEYUP: {
        const SDL_Keycode sym = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
            toggleFullscreen();
        } else if (sym == SDLK_F12) {
            tell(InputScript::Kind::Shot);
        } else {
            releaseKey(keyOf(sym));
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Each step of the wheel, away from the player (up) or towards; a flipped wheel is turned back.
        const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        for (int i = 0; i < std::min(std::abs(steps), kMaxWheelSteps); ++i) {
            releaseKey(steps > 0 ? KeyCode::ScrollUp : KeyCode::ScrollDown);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Every pad that comes is opened; SDL closes a pad's handle when it goes.
        SDL_GameControllerOpen(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONUP:
        releaseKey(keyOfButton(event.cbutton.button));
        break;
    default:
        break;
    }
    return true;
}

KeyCode WindowView::keyOf(int sym) {
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE:
        return KeyCode::Back;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        return KeyCode::Select;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_p:
        return KeyCode::Pause;
    case SDLK_m:
        return KeyCode::Music;
    default:
        return KeyCode::Other;
    }
}

KeyCode WindowView::keyOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::Select;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Pause;
    default:
        return KeyCode::Other;
    }
}

void WindowView::releaseKey(KeyCode key) {
    if (key == KeyCode::Other) {
        return;
    }
    dispatcher()->queueKeyReleased(key);
    if (_observer) {
        InputScript::Event event;
        event.kind = key == KeyCode::Back ? InputScript::Kind::KeyBack : InputScript::Kind::Key;
        event.key = key;
        event.location = _lastTouch;
        _observer(event);
    }
}

void WindowView::toggleFullscreen() {
    if (!_window) {
        return;
    }
    if (_covering) {
        // Back from covering the display to the window it was.
        _covering = false;
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    } else if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        if (SDL_SetWindowFullscreen(_window, 0) != 0) {
            Log::message(std::string("window: no fullscreen: ") + SDL_GetError());
        }
        // Not every platform gives the window its size back by itself.
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
    } else if (hasWindowManager()) {
        SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        // The desktop's own size: the design area stays letterboxed in it, as in a window.
        if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::message(std::string("window: no fullscreen: ") + SDL_GetError());
        }
    } else {
        // Nothing would carry out a fullscreen request (SDL would only believe it done): the window
        // itself covers the display, without its border.
        SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
        SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) == 0) {
            _covering = true;
            SDL_SetWindowBordered(_window, SDL_FALSE);
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
        }
    }
    updateFrameSize();
    _renderer->invalidate();
}

bool WindowView::hasWindowManager() const {
    // A window manager that frames the window says how wide the frame is; with none, the window has
    // no frame at all. A framed window is the only sign SDL gives.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) {
        return true; // the platform cannot tell: leave fullscreen to it
    }
    return top + left + bottom + right > 0;
}

void WindowView::queueTouch(TouchPhase phase) {
    dispatcher()->queueTouch(phase, _lastTouch);
    tell(phase == TouchPhase::Began   ? InputScript::Kind::Down
         : phase == TouchPhase::Moved ? InputScript::Kind::Move
                                      : InputScript::Kind::Up);
}

void WindowView::tell(InputScript::Kind kind) {
    if (_observer) {
        InputScript::Event event;
        event.kind = kind;
        event.location = _lastTouch;
        _observer(event);
    }
}

bool WindowView::pollEvents() {
    openPadsOnceShown();
    bool goOn = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!handleEvent(event)) {
            goOn = false;
        }
    }
    syncFrameSize();
    return goOn;
}

bool WindowView::waitEvents(double seconds) {
    // SDL waits in whole milliseconds; a day stands for "until an event".
    const double ms = std::clamp(seconds * 1000.0, 0.0, 86400000.0);
    openPadsOnceShown();
    SDL_Event event;
    bool goOn = true;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(ms))) == 1 && !handleEvent(event)) {
        goOn = false;
    }
    return pollEvents() && goOn;
}

View::Lifecycle WindowView::takeLifecycleChange() {
    const Lifecycle change = _lifecycle;
    _lifecycle = Lifecycle::None;
    return change;
}

void WindowView::present() {
    if (_renderer->wasFrameSkipped()) {
        return; // the window still shows this frame
    }
    if (!_shown) {
        _shown = true;
        _firstShownMs = SDL_GetTicks64();
    }
    const auto& redrawn = _renderer->getRedrawnRects();
    if (!redrawn.empty() && SDL_RenderFlush(_sdlRenderer) == 0) {
        std::vector<SDL_Rect> areas;
        for (const auto& r : redrawn) {
            areas.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        }
        // The software renderer draws into the window's surface: only what changed goes out.
        if (SDL_UpdateWindowSurfaceRects(_window, areas.data(), static_cast<int>(areas.size())) == 0) {
            return;
        }
    }
    SDL_RenderPresent(_sdlRenderer);
}

bool WindowView::saveScreenshot(const std::string& pngPath) {
    Director::getInstance()->drawScene();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_sdlRenderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return false;
    }
    bool ok = SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    std::string error;
    if (ok && !PngWriter::writeSurface(surface, pngPath, error)) {
        Log::message(pngPath + ": cannot write the screenshot (" + error + ")");
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
