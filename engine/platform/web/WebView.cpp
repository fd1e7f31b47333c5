/*
 * Connects a canvas on the page to the engine: it makes the WebGL context and renderer, sizes the
 * canvas, and turns browser events into touches, keys and lifecycle changes. The callbacks receive
 * the view as their data pointer and pass mouse and finger through the same pointer methods, which
 * admit one press at a time. Touches and keys are queued at the dispatcher and reported to an
 * optional observer, while a cancel is dispatched at once. The context has to exist before the
 * renderer and outlive it, and the listeners go first on destruction.
 */
#include "engine/platform/web/WebView.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/web/WebGlRenderer.h"
#include "engine/render/PngWriter.h"

namespace engine {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Goes by the character or name the key produces, not its place on the keyboard, so letters are
// matched in both cases. Whatever maps to Other is left to the browser.
KeyCode keyOf(const char* key) {
    const std::string name = key;
    if (name == "Escape" || name == "Backspace" || name == "GoBack" || name == "BrowserBack") {
        return KeyCode::Back;
    }
    if (name == "ArrowUp") {
        return KeyCode::Up;
    }
    if (name == "ArrowDown") {
        return KeyCode::Down;
    }
    if (name == "ArrowLeft") {
        return KeyCode::Left;
    }
    if (name == "ArrowRight") {
        return KeyCode::Right;
    }
    if (name == "Enter" || name == " ") {
        return KeyCode::Select;
    }
    if (name == "Tab") {
        return KeyCode::Tab;
    }
    if (name == "p" || name == "P") {
        return KeyCode::Pause;
    }
    if (name == "m" || name == "M") {
        return KeyCode::Music;
    }
    return KeyCode::Other;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* view = static_cast<WebView*>(data);
    const auto x = static_cast<float>(event->targetX);
    const auto y = static_cast<float>(event->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Button 0 is the main one; others do not press. The id 0 is a filler, as ids are compared
        // only for fingers.
        if (event->button == 0) {
            view->pointerDown(x, y, false, 0);
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        view->pointerMove(x, y, false, 0);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button == 0) {
            view->pointerUp(x, y, false, 0);
        }
        break;
    default:
        return EM_FALSE;
    }
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* view = static_cast<WebView*>(data);
    // The event lists every finger on the screen, not just the one that caused it, so unchanged
    // ones are skipped; otherwise a resting finger would repeat its events.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) {
            continue;
        }
        const auto x = static_cast<float>(t.targetX);
        const auto y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            view->pointerDown(x, y, true, t.identifier);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            view->pointerMove(x, y, true, t.identifier);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            view->pointerUp(x, y, true, t.identifier);
        } else {
            view->pointerCancel();
        }
    }
    return EM_TRUE; // no mouse events made up from the touches
}

// The game hears of a key on its release, which also avoids the repeats of a key held down.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    const KeyCode key = keyOf(event->key);
    if (key == KeyCode::Other) {
        return EM_FALSE;
    }
    static_cast<WebView*>(data)->keyReleased(key);
    return EM_TRUE;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    // The game's keys do not scroll the page or move the focus.
    return keyOf(event->key) != KeyCode::Other ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebView*>(data)->visibilityChanged(event->hidden != 0);
    return EM_FALSE;
}

// Gaining and losing the focus travel as key codes, so they go through the same queue as real keys
// and keep their order among them.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebView*>(data)->keyReleased(type == EMSCRIPTEN_EVENT_BLUR ? KeyCode::FocusLost
                                                                           : KeyCode::FocusGained);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<WebView*>(data)->updateFrameSize();
    return EM_FALSE;
}

} // namespace

// The view comes back autoreleased, or null when the browser gives no context.
WebView* WebView::create(const std::string& title, const std::string& selector) {
    auto* view = new WebView();
    if (view->init(title, selector)) {
        view->autorelease();
        return view;
    }
    // The destructor copes with a half-made view: there is no renderer yet, and a context value of
    // 0 or less is not destroyed.
    delete view;
    return nullptr;
}

bool WebView::init(const std::string& title, const std::string& selector) {
    _title = title;
    _selector = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas, so alpha left in the frame does not let the page show through. Depth and
    // stencil are not needed, since the renderer draws in order with depth testing off.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    _context = static_cast<int>(emscripten_webgl_create_context(selector.c_str(), &attributes));
    // Emscripten reports failure as zero or a negative code, so only positive values are handles.
    if (_context <= 0) {
        Log::message("page: the browser gives no WebGL context for " + selector + " (error " +
                     std::to_string(_context) + ")");
        return false;
    }
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
    // Sizes the canvas and tells the director before the first frame; the renderer does not exist
    // yet, which updateFrameSize allows for.
    updateFrameSize();
    // The renderer's constructor makes GL calls at once, so the context has to be current by now.
    _renderer = std::make_unique<WebGlRenderer>();

    const char* canvas = _selector.c_str();
    // Each callback gets this bare pointer, so the view must not go away while they are
    // registered; the destructor removes them.
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and the release are heard on the whole window, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResize);
    return true;
}

WebView::~WebView() {
    // Comes first so that no event reaches a view being taken apart. It removes all listeners set
    // through Emscripten's HTML5 interface, not just this view's.
    emscripten_html5_remove_all_event_listeners();
    // The renderer deletes its GL objects, so it goes before the context.
    _renderer.reset();
    if (_context > 0) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
    }
}

Renderer* WebView::getRenderer() {
    return _renderer.get();
}

// Gives the canvas one pixel per physical pixel: 360 x 640 CSS pixels at density 2.5 make 900 x
// 1600. Sizes are kept at 1 or more because toDesign divides by them.
void WebView::updateFrameSize() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    _cssWidth = std::max(1.0, cssWidth);
    _cssHeight = std::max(1.0, cssHeight);
    // A density below 1, as when the page is zoomed out, counts as 1.
    const double density = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int width = std::max(1, static_cast<int>(std::lround(_cssWidth * density)));
    const int height = std::max(1, static_cast<int>(std::lround(_cssHeight * density)));
    emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    _woken = true;
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (_renderer) {
        // Setting a canvas's size clears it, so the next frame has to be drawn even if the scene
        // is the same.
        _renderer->invalidate();
    }
}

// Goes from CSS pixels to frame pixels and then through the director's fitting. With a CSS width
// of 360 and a frame of 900, x = 100 becomes 250 before the fitting.
Vec2 WebView::toDesign(float cssX, float cssY) const {
    const Size frame = Director::getInstance()->getFrameSize();
    return Director::getInstance()->convertFrameToDesign(
        Vec2(static_cast<float>(cssX * frame.width / _cssWidth),
             static_cast<float>(cssY * frame.height / _cssHeight)));
}

void WebView::pointerDown(float cssX, float cssY, bool finger, long id) {
    if (_pointer != Pointer::None) {
        return; // a second finger, or the mouse while a finger is down: the game has one touch
    }
    // Remembers what pressed and which finger, so that moves and releases from anything else can
    // be told apart.
    _pointer = finger ? Pointer::Finger : Pointer::Mouse;
    _fingerId = id;
    _lastTouch = toDesign(cssX, cssY);
    queueTouch(TouchPhase::Began);
}

void WebView::pointerMove(float cssX, float cssY, bool finger, long id) {
    // With nothing pressed neither kind matches, so a mouse merely hovering sends no moves.
    if (_pointer != (finger ? Pointer::Finger : Pointer::Mouse) || (finger && id != _fingerId)) {
        return;
    }
    _lastTouch = toDesign(cssX, cssY);
    queueTouch(TouchPhase::Moved);
}

void WebView::pointerUp(float cssX, float cssY, bool finger, long id) {
    if (_pointer != (finger ? Pointer::Finger : Pointer::Mouse) || (finger && id != _fingerId)) {
        return;
    }
    // Frees the slot, so the next press from mouse or finger is accepted.
    _pointer = Pointer::None;
    _lastTouch = toDesign(cssX, cssY);
    queueTouch(TouchPhase::Ended);
}

void WebView::pointerCancel() {
    if (_pointer != Pointer::None) {
        // Cleared before dispatching, so the late release of this press is ignored and a second
        // cancel does nothing.
        _pointer = Pointer::None;
        // At once, not queued: the game hears of it before it goes to the background.
        dispatcher()->dispatchTouch(TouchPhase::Cancelled, _lastTouch);
        _woken = true;
        tell(InputScript::Kind::Cancel);
    }
}

// Back is told to the observer as a kind of its own; the other codes, focus changes included, go
// as Key.
void WebView::keyReleased(KeyCode key) {
    dispatcher()->queueKeyReleased(key);
    _woken = true;
    tell(key == KeyCode::Back ? InputScript::Kind::KeyBack : InputScript::Kind::Key, key);
}

// Sends the position last stored, so callers set _lastTouch beforehand.
void WebView::queueTouch(TouchPhase phase) {
    dispatcher()->queueTouch(phase, _lastTouch);
    _woken = true;
    tell(phase == TouchPhase::Began   ? InputScript::Kind::Down
         : phase == TouchPhase::Moved ? InputScript::Kind::Move
                                      : InputScript::Kind::Up);
}

void WebView::tell(InputScript::Kind kind, KeyCode key) {
    if (_observer) {
        InputScript::Event event;
        event.kind = kind;
        event.key = key;
        // Key events carry the last touch position too, as they have none of their own.
        event.location = _lastTouch;
        _observer(event);
    }
}

void WebView::visibilityChanged(bool hidden) {
    // Repeated reports of the same state would otherwise cancel touches and signal the lifecycle
    // again.
    if (hidden == _hidden) {
        return;
    }
    _hidden = hidden;
    if (hidden) {
        // The press is cancelled before the background change is recorded, because its release may
        // never reach a hidden page.
        pointerCancel();
    }
    _lifecycle = hidden ? Lifecycle::Background : Lifecycle::Foreground;
    _woken = true;
    if (_renderer) {
        _renderer->invalidate();
    }
}

// Reading empties the slot, so each change is taken once. There is just one slot: if the page
// hides and shows again before it is read, only Foreground is returned.
View::Lifecycle WebView::takeLifecycleChange() {
    const Lifecycle change = _lifecycle;
    _lifecycle = Lifecycle::None;
    return change;
}

bool WebView::saveScreenshot(const std::string& pngPath) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The renderer hands over rows from the top, in the order they are passed to the writer.
    // Without a renderer or pixels no file is written.
    if (!_renderer || !_renderer->readPixels(width, height, rgba)) {
        return false;
    }
    return PngWriter::write(pngPath, width, height, rgba);
}

} // namespace engine
