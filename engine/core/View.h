#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Renderer;

// Where the director's frames go. This base view has no window and no renderer: nothing is drawn
// and everything else runs (most tests). The window view and the headless software view of the
// presentation layer derive from it.
class View : public Ref {
public:
    static View* createHeadless(const std::string& title);
    ~View() override = default;

    const std::string& getTitle() const { return _title; }
    virtual Renderer* getRenderer() { return nullptr; }
    // Reads the platform's pending events into the director's input queue; false when the host
    // was asked to quit (the window's close button).
    virtual bool pollEvents() { return true; }
    enum class Lifecycle { None, Background, Foreground };
    // The latest background/foreground change seen by pollEvents (window minimised or restored),
    // cleared by the call.
    virtual Lifecycle takeLifecycleChange() { return Lifecycle::None; }
    // Blocks until a platform event arrives or seconds pass (infinity waits for an event) and reads
    // it like pollEvents; false when the host was asked to quit. This base view has no events and
    // only sleeps.
    virtual bool waitEvents(double seconds);
    // Asks for a frame (window) of width x height pixels. This base view has no pixels of its own and
    // gives the director the size asked for; a view with pixels of its own keeps the size it really
    // has and gives the director that one, so that the picture is fitted to what is shown.
    virtual void setFrameSize(float width, float height);
    // Sets the director's frame size to this view's own again (the application does after the
    // launch, which fixes the frame at the design size for runs with no view of their own). This
    // base view has no size and leaves it.
    virtual void restoreFrameSize() {}
    // Shows the drawn frame (nothing when the renderer skipped it as unchanged).
    virtual void present() {}
    // Writes the last drawn frame as PNG; false when there is nothing to write.
    virtual bool saveScreenshot(const std::string& pngPath);

protected:
    View() = default;
    std::string _title;
};

} // namespace engine
