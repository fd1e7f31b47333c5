#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Types.h"
#include "engine/core/View.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Event.h"

namespace engine {

class WebGlRenderer;

// The page's canvas as the director's view: a WebGL context drawn with show-all fitting, its size
// following the canvas's size on the page (times the display's pixel density). The left mouse button
// or one finger becomes the game's single touch, in design units; Escape and Backspace are the back
// key, the arrows, Enter, Space, Tab, P and M what they are on the desktop; a hidden page goes to the
// background and comes back when shown. Events arrive between frames and join the director's input
// queue at once.
class WebView : public View {
public:
    // On the canvas named by selector ("#canvas"); null, with a message, when the browser gives no
    // WebGL context.
    static WebView* create(const std::string& title, const std::string& selector);
    ~WebView() override;

    Renderer* getRenderer() override;
    Lifecycle takeLifecycleChange() override;
    // Writes the canvas's last frame as PNG into the page's file system.
    bool saveScreenshot(const std::string& pngPath) override;

    // Reads the canvas's size again (the page calls it on a resize).
    void updateFrameSize();
    void restoreFrameSize() override { updateFrameSize(); }
    WebGlRenderer* getWebGlRenderer() { return _renderer.get(); }

    // Whether an event came (input, a resize, the page shown or hidden) since the last call: what
    // ends the wait of a still screen.
    bool takeWoken() {
        const bool woken = _woken;
        _woken = false;
        return woken;
    }

    // Told of every touch phase and key release as it joins the input queue, in design units (the
    // event's frame left for the observer to fill): what a recording hears.
    using InputObserver = std::function<void(const InputScript::Event&)>;
    void setInputObserver(InputObserver observer) { _observer = std::move(observer); }

    // What the page's event handlers call.
    void pointerDown(float cssX, float cssY, bool finger, long id);
    void pointerMove(float cssX, float cssY, bool finger, long id);
    void pointerUp(float cssX, float cssY, bool finger, long id);
    void pointerCancel();
    void keyReleased(KeyCode key);
    void visibilityChanged(bool hidden);

private:
    WebView() = default;
    bool init(const std::string& title, const std::string& selector);
    Vec2 toDesign(float cssX, float cssY) const;
    void queueTouch(TouchPhase phase);
    void tell(InputScript::Kind kind, KeyCode key = KeyCode::Back);

    std::string _selector;
    int _context = 0;
    std::unique_ptr<WebGlRenderer> _renderer;
    Lifecycle _lifecycle = Lifecycle::None;
    bool _hidden = false;
    bool _woken = false;
    enum class Pointer { None, Mouse, Finger };
    Pointer _pointer = Pointer::None;
    long _fingerId = 0;
    Vec2 _lastTouch;
    InputObserver _observer;
    double _cssWidth = 1;
    double _cssHeight = 1;
};

} // namespace engine
