#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "engine/base/Types.h"
#include "engine/core/View.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Event.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;

// The desktop window: 540 x 960 pixels (scaled down to fit a smaller display), resizable, drawn with
// show-all fitting. The left mouse button or one finger becomes the game's single touch, in design
// units; Escape and the Android back key become a release of the back key, F12 is told to the input
// observer as a request for a shot, and every other key is left alone; the close button asks the host to
// quit; minimising the window sends the application to the background and restoring it brings it back.
class WindowView : public View {
public:
    // Opens the window and sets the director's frame size to its drawable size. Null, with a
    // message, when no window or renderer can be made, or when there is no display to show it on:
    // neither DISPLAY nor WAYLAND_DISPLAY set, or SDL falling back to a driver that draws nowhere
    // ("offscreen", "dummy") without SDL_VIDEODRIVER asking for it.
    // rendererName picks SDL's renderer: "software", or a driver name such as "opengl"; "" chooses:
    // the accelerated renderer where the machine has a graphics device, SDL's software renderer
    // drawing straight into the window where the only GL would be a software rasteriser (it draws
    // the game's frames within budget and takes a fraction of the memory). SDL_RENDER_DRIVER, when
    // set, is followed as SDL follows it.
    static WindowView* create(const std::string& title, const std::string& rendererName = "");
    // The renderer names SDL offers on this machine ("software", "opengl", ...), in its order.
    static std::vector<std::string> rendererNames();
    ~WindowView() override;

    Renderer* getRenderer() override;
    bool pollEvents() override;
    bool waitEvents(double seconds) override;
    Lifecycle takeLifecycleChange() override;
    void present() override;
    // Resizes the window to width x height pixels, scaled down to fit the display, unless it is
    // fullscreen; the director is given the drawable's real size either way.
    void setFrameSize(float width, float height) override;
    void restoreFrameSize() override { updateFrameSize(); }
    // Draws the running scene again and writes it as PNG (a window's shown frame cannot be read back).
    bool saveScreenshot(const std::string& pngPath) override;

    // The window SDL made, for what acts on it as the desktop does (tests resize it).
    SDL_Window* getSdlWindow() const { return _window; }
    // The renderer SDL chose ("opengl", "software", ...).
    std::string getDriverName() const;
    // Shows the PNG at pngPath as the window's icon (title bar, task switcher); false, with one
    // message naming the file, when it cannot be read, and the window keeps the desktop's default.
    bool setIcon(const std::string& pngPath);

    // Told of every touch phase and back-key release as it joins the input queue (or, for a touch
    // cancelled by minimising the window, as it is delivered), in design units, and of F12 as a shot
    // with no name. The event's frame is left for the observer to fill. This is what a recording hears.
    using InputObserver = std::function<void(const InputScript::Event&)>;
    void setInputObserver(InputObserver observer) { _observer = std::move(observer); }

private:
    WindowView() = default;
    bool init(const std::string& title, const std::string& rendererName);
    // Makes _sdlRenderer as rendererName asks (see create).
    bool createRenderer(const std::string& rendererName);
    void createSoftwareRenderer();
    // Turns one SDL event into the director's input; false when it asks the host to quit.
    bool handleEvent(const SDL_Event& event);
    void updateFrameSize();
    // The director's frame size follows the drawable's, when a change came without its event (a
    // fullscreen switch without a window manager); true when it had to.
    bool syncFrameSize();
    // A window point (mouse coordinates) in design units.
    Vec2 toDesign(float windowX, float windowY) const;
    void cancelOpenTouch();
    // Queues a touch phase at _lastTouch and tells the observer.
    void queueTouch(TouchPhase phase);
    void tell(InputScript::Kind kind);
    // A key released on the keyboard or a pad: to the game's key listeners, and to the observer.
    void releaseKey(KeyCode key);
    static KeyCode keyOf(int sdlKey);
    static KeyCode keyOfButton(int sdlButton);
    // F11 and Alt+Enter: fullscreen on the desktop's own size, or back to the window.
    void toggleFullscreen();
    // Whether a window manager frames the window (and so carries out a fullscreen request).
    bool hasWindowManager() const;
    // Starts the game-pad subsystem half a second after the first frame was presented, the first
    // time events are read then.
    void openPadsOnceShown();

    SDL_Window* _window = nullptr;
    bool _ownsControllers = false;
    bool _shown = false; // a frame has been presented
    std::uint64_t _firstShownMs = 0;
    bool _padsTried = false; // the game-pad subsystem was asked to start
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _ownsVideo = false;
    Lifecycle _lifecycle = Lifecycle::None;
    bool _minimised = false;
    // Fullscreen without a window manager: the borderless window covers the display; _windowed is
    // where and how large it was before.
    bool _covering = false;
    struct Placement {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    Placement _windowed;
    // The one touch the game sees: the left button held, or the first finger down.
    enum class Pointer { None, Mouse, Finger };
    Pointer _pointer = Pointer::None;
    std::int64_t _fingerId = 0;
    Vec2 _lastTouch;
    InputObserver _observer;
};

} // namespace engine
