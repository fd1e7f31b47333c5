#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class View;

enum class ResolutionPolicy { ShowAll };

// Runs the scenes. Design units are fitted into the window with show-all: one uniform scale, the
// rest left as letterbox margins. Scene changes asked for during a frame are applied at the start of
// the next frame, never inside the call that asked. One frame (mainLoop) runs, in order: the pending
// scene change, timers, actions, per-frame updates, queued input, drawing, then the autorelease pool.
class Director {
public:
    static Director* getInstance();

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The window's drawable size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    // The design size (the "win size" of every position in the game).
    Size getWinSize() const { return _designSize; }
    // Show-all: the whole design area is visible, so this equals the design size.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design unit and where the design area's bottom-left corner sits in the window
    // (pixels from the window's left and bottom edges).
    float getFitScale() const { return _fitScale; }
    Vec2 getLetterboxOffset() const { return _letterboxOffset; }
    // A window pixel (x right, y down from the top-left) to design units (y up). Touches in the
    // letterbox land outside 0..width / 0..height.
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;
    Vec2 convertDesignToFrame(const Vec2& designPoint) const;

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Replaces the top scene through a fade to color and back over duration seconds; both scenes
    // exist during the fade and the old one is released at its end. Input is off during the fade.
    void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color);
    // The running scene stays alive below, paused, until popScene.
    void pushScene(Scene* scene);
    // Popping the last scene ends the application.
    void popScene();
    // Asks the application to end after the current frame.
    void end();
    bool isEnded() const { return _ended; }

    // The top scene (a transition scene while a fade runs); null before the first frame.
    Scene* getRunningScene() const;
    std::size_t getSceneStackSize() const;
    bool isInTransition() const;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // The platform view; null until the host or the game sets one.
    View* getView() const { return _view; }
    void setView(View* view);
    // Where frames are drawn; null draws nothing.
    Renderer* getRenderer() const;

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    // The frame loop stops (background) and starts again (foreground).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // One frame with frame time dt. Does nothing while the animation is stopped or after end().
    // The same as updateFrame(dt), drawScene(), finishFrame().
    void mainLoop(float dt);
    // The frame up to drawing: the pending scene change, timers, actions, updates and input. Returns
    // false (and does nothing) while the animation is stopped or after end().
    bool updateFrame(float dt);
    // Draws the running scene through the renderer without advancing anything. During a fade it
    // also loads, a few milliseconds a frame, what the incoming scene will draw, so that its first
    // frame costs no more than any other.
    void drawScene();
    // Closes a frame that updateFrame opened: drains the autorelease pool and counts the frame.
    void finishFrame();
    // Seconds of frame time until the screen can next differ without outside input: 0 while a scene
    // change waits or a fade, an action, a per-frame update or queued input runs; the time to the
    // next timer otherwise; infinity when nothing is scheduled or the animation is stopped.
    double timeUntilNextChange() const;
    // Whether the only work of the next frame is per-frame updates (no scene change, fade, action or
    // input): a screen that polls but may be still.
    bool isOnlyUpdating() const;
    std::uint64_t getTotalFrames() const { return _totalFrames; }

    // Drops every scene, timer, action and listener, forgets the view, restores the defaults and
    // drains the autorelease pool (tests and tools).
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    enum class Change { None, Run, Replace, ReplaceWithFade, Push, Pop };
    Director();
    void applyPendingSceneChange();
    void applyChange(Change kind, Scene* scene, float duration, const Color3B& color);
    void request(Change kind, Scene* scene, float duration = 0, const Color3B& color = Color3B::BLACK);
    // Swaps a running fade for its incoming scene (see TransitionFade::finish).
    void finishFade();
    // The top scene leaves: onExit, cleanup, release.
    void dropTopScene();
    // After a scene change: the renderer lets go of textures that only the scene that left held.
    void releaseLeftTextures();
    void updateFitting();
    bool hasRunningWork() const;

    Size _designSize{540, 960};
    Size _frameSize{540, 960};
    float _fitScale = 1.0f;
    Vec2 _letterboxOffset;
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    View* _view = nullptr;
    std::vector<Scene*> _sceneStack; // retained
    struct PendingChange {
        Change kind;
        Scene* scene; // retained while pending
        float duration;
        Color3B color;
    };
    std::vector<PendingChange> _pending;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animating = true;
    bool _ended = false;
    std::uint64_t _totalFrames = 0;
    // The scene a running fade leads to has everything it draws loaded.
    bool _fadeTargetWarm = true;
    std::chrono::steady_clock::time_point _frameBegan; // when the frame being run began its update
};

} // namespace engine
