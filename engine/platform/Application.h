#pragma once

#include <functional>

namespace engine {

class FrameTimeLog;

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
    // Real time until the end. While anything can change the screen (an action, a per-frame update,
    // a fade, input) frames run at the director's frame interval; a frame that draws the same as the
    // last one is not drawn or presented again; when nothing runs, the loop waits for the next
    // platform event or timer and uses no processor time.
    // With setFixedStep(true) every frame instead runs and advances the game by exactly that
    // interval, however long it really took, and the loop never waits: a frame number then names
    // the same moment of the game in the window and in a fixed-step run (a recording replays
    // frame for frame).
    void runRealTime();
    // Where runRealTime writes every frame's timings; null writes none. Not owned.
    void setFrameTimeLog(FrameTimeLog* log) { _frameTimes = log; }

    // Frames run so far, which is also the number of the next frame (the first is 0). A frame in
    // the background does not run and does not count.
    int getFrameCount() const { return _frames; }
    using FrameHook = std::function<void(int frame)>;
    // before runs once the view's events are read, just before frame `frame` runs (a replay queues
    // its input there); after runs once that frame is drawn and presented (screenshots). Either may
    // be empty.
    void setFrameHooks(FrameHook before, FrameHook after);
    void setFixedStep(bool fixed) { _fixedStep = fixed; }

    ApplicationDelegate& getDelegate() { return _delegate; }

private:
    // The view's pending events and background/foreground change; false when the host quit.
    bool readViewEvents();
    // One real-time frame; false once the application should end.
    bool stepRealTime(double dt);

    ApplicationDelegate& _delegate;
    FrameTimeLog* _frameTimes = nullptr;
    const void* _loggedScene = nullptr; // the screen whose textures were last noted
    bool _inBackground = false;
    bool _quit = false;
    int _frames = 0;
    bool _fixedStep = false;
    FrameHook _beforeFrame;
    FrameHook _afterFrame;
};

} // namespace engine
