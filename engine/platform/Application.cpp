#include "engine/platform/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/platform/FrameTimeLog.h"
#include "engine/render/Renderer.h"

namespace engine {

bool Application::launch() {
    const bool launched = _delegate.applicationDidFinishLaunching();
    // The frame is the view's, whatever size the launch gave it.
    if (View* view = Director::getInstance()->getView()) {
        view->restoreFrameSize();
    }
    return launched;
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

bool Application::readViewEvents() {
    View* view = Director::getInstance()->getView();
    if (!view) {
        return true;
    }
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
    return true;
}

bool Application::step(double dt) {
    Director* director = Director::getInstance();
    if (_quit || director->isEnded()) {
        return false;
    }
    if (!readViewEvents()) {
        return false;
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

bool Application::stepRealTime(double dt) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    if (_quit || director->isEnded()) {
        return false;
    }
    const Clock::time_point began = Clock::now();
    if (!readViewEvents()) {
        return false;
    }
    if (_inBackground) {
        return !director->isEnded();
    }
    if (_beforeFrame && director->isAnimating()) {
        _beforeFrame(_frames);
    }
    if (!director->updateFrame(static_cast<float>(dt))) {
        return !director->isEnded();
    }
    const Clock::time_point updated = Clock::now();
    Renderer* renderer = director->getRenderer();
    if (renderer) {
        renderer->setSkipUnchangedFrames(true);
    }
    director->drawScene();
    const Clock::time_point drawn = Clock::now();
    // The frame may have replaced the view (a tool switching to a headless one).
    if (View* current = director->getView()) {
        current->present();
    }
    const Clock::time_point presented = Clock::now();
    director->finishFrame();
    if (_afterFrame) {
        _afterFrame(_frames);
    }
    ++_frames;
    if (_frameTimes && renderer && !director->isInTransition() &&
        director->getRunningScene() != _loggedScene) {
        // A new screen settled: what it holds in textures.
        _loggedScene = director->getRunningScene();
        _frameTimes->note("textures " + std::to_string(renderer->getTextureCount()) + " holding " +
                          std::to_string(renderer->getTextureBytes() / 1024) + " KiB");
    }
    if (_frameTimes) {
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        _frameTimes->record(std::chrono::duration<double>(began.time_since_epoch()).count(),
                            ms(updated - began), ms(drawn - updated), ms(presented - drawn),
                            renderer && !renderer->wasFrameSkipped());
    }
    return !director->isEnded();
}

void Application::runRealTime() {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Clock::time_point last = Clock::now();
    Clock::time_point nextFrame = last;
    // The longest frame time the next frame may take: a stall (a dragged window, a debugger) does
    // not throw everything forward at once, but a wait for a timer counts in full.
    double longestStep = 0.25;
    // Frames in a row that drew nothing new. A screen whose only work is per-frame updates (a board
    // polling for matches, pieces between two poses of their idle loop) is likely still: after a few
    // unchanged frames it is looked at kIdleRate times a second until a frame differs again. What
    // such a screen starts by itself (a piece's glint, the hint) shows a quarter second late at most,
    // then runs at the full rate; input and timers wake the loop at once.
    int unchangedFrames = 0;
    constexpr int kUnchangedBeforeIdle = 6;
    constexpr double kIdleRate = 4.0;
    for (;;) {
        const double interval = std::max(director->getAnimationInterval(), 1.0 / 1000.0);
        const Clock::time_point now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        dt = std::clamp(dt, 0.0, longestStep);
        if (dt <= 0.0 || _fixedStep) {
            dt = interval;
        }
        last = now;
        longestStep = 0.25;
        if (!stepRealTime(dt)) {
            break;
        }
        const Renderer* renderer = director->getRenderer();
        unchangedFrames = renderer && renderer->wasFrameSkipped() ? unchangedFrames + 1 : 0;
        double idle =
            _inBackground ? std::numeric_limits<double>::infinity() : director->timeUntilNextChange();
        if (_fixedStep && !_inBackground) {
            idle = 0; // every frame runs, as a replay runs them
        }
        if (!_inBackground && unchangedFrames >= kUnchangedBeforeIdle && director->isOnlyUpdating()) {
            idle = std::min(1.0 / kIdleRate, director->getScheduler()->timeUntilNextTimer());
        }
        if (idle > interval) {
            // Nothing runs: sleep until an event or the next timer, then start the rhythm again.
            View* view = director->getView();
            if (!view) {
                std::this_thread::sleep_for(std::chrono::duration<double>(std::min(idle, 1.0)));
            } else if (!view->waitEvents(idle)) {
                _quit = true;
                break;
            }
            if (std::isfinite(idle)) {
                longestStep = std::max(longestStep, idle);
            }
            nextFrame = Clock::now();
            continue;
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
