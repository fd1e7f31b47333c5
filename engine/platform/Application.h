#pragma once

#include <functional>

namespace engine {

// What the game implements: called at launch and when the application goes to the background and
// comes back.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Returns whether the launch succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

// The application frame: launches the delegate, forwards background and foreground, and runs frames
// either at a fixed step (tests, tools, headless runs) or in real time at the director's frame
// interval (the window).
class Application {
public:
    explicit Application(ApplicationDelegate& delegate) : _delegate(delegate) {}

    bool launch();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _inBackground; }

    // One frame of dt seconds: view events, then the director's frame, then presenting.
    // Returns false once the application should end (director ended or the host quit).
    bool step(double dt = 1.0 / 60.0);
    // n fixed steps; stops early when the application ends. Returns the frames run.
    int runFrames(int n, double dt = 1.0 / 60.0);
    // Real time until the end, sleeping between frames to keep the director's frame interval.
    // Every frame advances the game by that interval, however long it really took, so a frame
    // number names the same moment of the game in the window and in a fixed-step run.
    void runRealTime();

    // Frames run so far, which is also the number of the next frame (the first is 0). A frame in
    // the background does not run and does not count.
    int getFrameCount() const { return _frames; }
    using FrameHook = std::function<void(int frame)>;
    // before runs once the view's events are read, just before frame `frame` runs (a replay queues
    // its input there); after runs once that frame is drawn and presented (screenshots). Either may
    // be empty.
    void setFrameHooks(FrameHook before, FrameHook after);

    ApplicationDelegate& getDelegate() { return _delegate; }

private:
    ApplicationDelegate& _delegate;
    bool _inBackground = false;
    bool _quit = false;
    int _frames = 0;
    FrameHook _beforeFrame;
    FrameHook _afterFrame;
};

} // namespace engine
