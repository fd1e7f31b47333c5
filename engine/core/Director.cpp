#include "engine/core/Director.h"

#include <algorithm>
#include <limits>

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
const Size kDefaultDesignSize{540, 960};
// The folders below the director reach its scheduler, action manager, event dispatcher, fitting and
// frame count only through the services it installs here, before main().
[[maybe_unused]] const bool g_servicesInstalled = DirectorServices::install();
} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still find their scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {
    updateFitting();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0 && height > 0) {
        _designSize = Size(width, height);
    }
    updateFitting();
}

void Director::setFrameSize(float width, float height) {
    _frameSize = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    updateFitting();
}

void Director::updateFitting() {
    // Show-all: the largest uniform scale at which the whole design area fits, centred.
    const float scaleX = _frameSize.width / _designSize.width;
    const float scaleY = _frameSize.height / _designSize.height;
    _fitScale = std::min(scaleX, scaleY);
    _letterboxOffset = Vec2((_frameSize.width - _designSize.width * _fitScale) / 2,
                            (_frameSize.height - _designSize.height * _fitScale) / 2);
}

Size Director::getVisibleSize() const {
    return _designSize;
}

Vec2 Director::getVisibleOrigin() const {
    return Vec2(0, 0);
}

Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const {
    if (_fitScale <= 0) {
        return Vec2();
    }
    const float fromBottom = _frameSize.height - framePoint.y;
    return Vec2((framePoint.x - _letterboxOffset.x) / _fitScale,
                (fromBottom - _letterboxOffset.y) / _fitScale);
}

Vec2 Director::convertDesignToFrame(const Vec2& designPoint) const {
    const float fromBottom = designPoint.y * _fitScale + _letterboxOffset.y;
    return Vec2(designPoint.x * _fitScale + _letterboxOffset.x, _frameSize.height - fromBottom);
}

void Director::request(Change kind, Scene* scene, float duration, const Color3B& color) {
    if (scene) {
        scene->retain();
    }
    _pending.push_back(PendingChange{kind, scene, duration, color});
}

void Director::runWithScene(Scene* scene) {
    if (scene) {
        request(Change::Run, scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (scene) {
        request(Change::Replace, scene);
    }
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
    if (scene) {
        request(Change::ReplaceWithFade, scene, duration, color);
    }
}

void Director::pushScene(Scene* scene) {
    if (scene) {
        request(Change::Push, scene);
    }
}

void Director::popScene() {
    request(Change::Pop, nullptr);
}

void Director::end() {
    _ended = true;
}

Scene* Director::getRunningScene() const {
    return _sceneStack.empty() ? nullptr : _sceneStack.back();
}

std::size_t Director::getSceneStackSize() const {
    return _sceneStack.size();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(getRunningScene()) != nullptr;
}

void Director::setView(View* view) {
    if (view == _view) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (_view) {
        _view->release();
    }
    _view = view;
}

Renderer* Director::getRenderer() const {
    return _view ? _view->getRenderer() : nullptr;
}

void Director::applyPendingSceneChange() {
    std::vector<PendingChange> pending;
    pending.swap(_pending); // changes asked for by the scenes entering now wait for the next frame
    auto* fade = dynamic_cast<TransitionFade*>(getRunningScene());
    if (fade && fade->isFinished()) {
        finishFade();
    }
    for (const PendingChange& change : pending) {
        applyChange(change.kind, change.scene, change.duration, change.color);
        if (change.scene) {
            change.scene->release();
        }
    }
}

void Director::applyChange(Change kind, Scene* scene, float duration, const Color3B& color) {
    // Any change cuts a running fade short: its incoming scene becomes the top first.
    finishFade();
    if (kind == Change::Pop) {
        if (_sceneStack.empty()) {
            return;
        }
        dropTopScene();
        if (_sceneStack.empty()) {
            _ended = true; // nothing left to show
        } else {
            _sceneStack.back()->onEnter();
        }
        return;
    }
    if (!scene || std::find(_sceneStack.begin(), _sceneStack.end(), scene) != _sceneStack.end()) {
        return; // a scene is in the stack once; showing it again is a pop, not a push
    }
    if (_sceneStack.empty()) {
        scene->retain();
        _sceneStack.push_back(scene);
        scene->onEnter();
        // The first scene has no fade to load behind: its pictures load now, before its first frame
        // is drawn, so that no later frame of its opening waits for a file.
        if (Renderer* renderer = getRenderer()) {
            constexpr double kFirstSceneBudget = 1.0;
            renderer->warm(scene, kFirstSceneBudget);
        }
        return;
    }
    Scene* top = _sceneStack.back();
    switch (kind) {
    case Change::Push:
        top->onExit(); // paused, still retained by the stack
        scene->retain();
        _sceneStack.push_back(scene);
        scene->onEnter();
        return;
    case Change::ReplaceWithFade:
        if (TransitionFade* fade = TransitionFade::create(duration, scene, top, color)) {
            fade->retain();
            _sceneStack.back() = fade;
            top->release(); // the fade holds the outgoing scene now
            _eventDispatcher->setEnabled(false);
            _fadeTargetWarm = false;
            fade->onEnter();
            return;
        }
        break; // no fade possible: replace at once
    default:
        break;
    }
    dropTopScene();
    scene->retain();
    _sceneStack.push_back(scene);
    scene->onEnter();
    releaseLeftTextures();
}

void Director::finishFade() {
    auto* fade = dynamic_cast<TransitionFade*>(getRunningScene());
    if (!fade) {
        return;
    }
    Scene* incoming = fade->getInScene();
    incoming->retain();
    fade->finish();
    _sceneStack.back() = incoming;
    if (fade->isRunning()) {
        fade->onExit();
    }
    fade->cleanup();
    fade->release();
    _eventDispatcher->setEnabled(true);
    releaseLeftTextures();
}

void Director::releaseLeftTextures() {
    // The outgoing scene is gone: what only it showed need not stay loaded.
    if (Renderer* renderer = getRenderer()) {
        renderer->releaseUnusedTextures();
    }
}

void Director::dropTopScene() {
    Scene* top = _sceneStack.back();
    _sceneStack.pop_back();
    if (top->isRunning()) {
        top->onExit();
    }
    top->cleanup();
    top->release();
}

void Director::mainLoop(float dt) {
    if (!updateFrame(dt)) {
        return;
    }
    drawScene();
    finishFrame();
}

bool Director::updateFrame(float dt) {
    if (!_animating || _ended) {
        return false;
    }
    _frameBegan = std::chrono::steady_clock::now();
    _scheduler->beginFrame();
    applyPendingSceneChange();
    _scheduler->tickTimers(dt);
    _actionManager->update(dt);
    _scheduler->tickUpdates(dt);
    _eventDispatcher->processQueuedInput();
    return true;
}

void Director::finishFrame() {
    AutoreleasePool::getInstance().drain();
    ++_totalFrames;
}

double Director::timeUntilNextChange() const {
    if (!_animating || _ended) {
        return std::numeric_limits<double>::infinity();
    }
    if (hasRunningWork()) {
        return 0.0;
    }
    return _scheduler->timeUntilNextWork();
}

bool Director::isOnlyUpdating() const {
    return _animating && !_ended && !hasRunningWork() && _scheduler->hasUnpausedUpdates();
}

bool Director::hasRunningWork() const {
    return !_pending.empty() || isInTransition() || _eventDispatcher->hasQueuedInput() ||
           _actionManager->hasUnpausedActions();
}

void Director::drawScene() {
    Renderer* renderer = getRenderer();
    Scene* scene = getRunningScene();
    if (!renderer) {
        return;
    }
    renderer->willDraw(scene);
    renderer->beginFrame(Color4B::BLACK);
    if (scene) {
        scene->visit(*renderer, AffineTransform::IDENTITY, 255);
    }
    renderer->endFrame();
    if (!_fadeTargetWarm) {
        auto* fade = dynamic_cast<TransitionFade*>(scene);
        // What the frame has left of a seventh of a 60 Hz frame (its present, a screen's copy under
        // the curtain, takes about as long again), so that the fade itself stays smooth: a frame
        // that built a screen or drew a whole one leaves the loading to the next.
        constexpr double kFrameShare = 0.0025;
        constexpr double kMostWarm = 0.0015;
        constexpr double kLeastWarm = 0.001;
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameBegan).count();
        const double budget = std::min(kMostWarm, kFrameShare - spent);
        if (!fade) {
            _fadeTargetWarm = true;
        } else if (budget >= kLeastWarm) {
            _fadeTargetWarm = renderer->warm(fade->getInScene(), budget);
        }
    }
}

void Director::reset() {
    std::vector<PendingChange> pending;
    pending.swap(_pending);
    for (const PendingChange& change : pending) {
        if (change.scene) {
            change.scene->release();
        }
    }
    while (!_sceneStack.empty()) {
        dropTopScene();
    }
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    setView(nullptr);
    _designSize = kDefaultDesignSize;
    _frameSize = kDefaultDesignSize;
    updateFitting();
    _animationInterval = 1.0 / 60.0;
    _displayStats = false;
    _animating = true;
    _ended = false;
    _totalFrames = 0;
    _fadeTargetWarm = true;
    // Whatever the last test or tool left pending goes now, while the engine is in a known state.
    AutoreleasePool::getInstance().drain();
}

} // namespace engine
