#include "engine/platform/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Director.h"
#include "engine/platform/View.h"

namespace engine {

bool Application::launch() {
    return _delegate.applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (_inBackground) {
        return;
    }
    _inBackground = true;
    Director::getInstance()->stopAnimation();
    _delegate.applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_inBackground) {
        return;
    }
    _inBackground = false;
    _delegate.applicationWillEnterForeground();
    Director::getInstance()->startAnimation();
}

bool Application::step(double dt) {
    Director* director = Director::getInstance();
    if (_quit || director->isEnded()) {
        return false;
    }
    View* view = director->getView();
    if (view) {
        if (!view->pollEvents()) {
            _quit = true;
            return false;
        }
        switch (view->takeLifecycleChange()) {
        case View::Lifecycle::Background:
            enterBackground();
            break;
        case View::Lifecycle::Foreground:
            enterForeground();
            break;
        case View::Lifecycle::None:
            break;
        }
    }
    if (!_inBackground) {
        if (_beforeFrame) {
            _beforeFrame(_frames);
        }
        director->mainLoop(static_cast<float>(dt));
        // The frame may have replaced the view (a tool switching to a headless one).
        if (View* current = director->getView()) {
            current->present();
        }
        if (_afterFrame) {
            _afterFrame(_frames);
        }
        ++_frames;
    }
    return !director->isEnded();
}

int Application::runFrames(int n, double dt) {
    int ran = 0;
    for (int i = 0; i < n; ++i) {
        if (_quit || Director::getInstance()->isEnded()) {
            break;
        }
        const bool goOn = step(dt);
        if (_quit) {
            break; // the host quit before this frame ran
        }
        ++ran;
        if (!goOn) {
            break;
        }
    }
    return ran;
}

void Application::setFrameHooks(FrameHook before, FrameHook after) {
    _beforeFrame = std::move(before);
    _afterFrame = std::move(after);
}

void Application::runRealTime() {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Clock::time_point nextFrame = Clock::now();
    for (;;) {
        const double interval = std::max(director->getAnimationInterval(), 1.0 / 1000.0);
        // A fixed step, not the real time since the last frame: a slow frame slows the game a
        // little instead of changing what happens in it (a recording replays frame for frame).
        if (!step(interval)) {
            break;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        nextFrame += period;
        const Clock::time_point after = Clock::now();
        if (nextFrame < after - period) {
            nextFrame = after; // fell behind by more than a frame: start the rhythm again
        }
        std::this_thread::sleep_until(nextFrame);
    }
}

} // namespace engine
