/*
 * Covers the change from one scene to another with a coloured layer whose opacity rises and falls
 * again. A timer run once per frame adds up the time and sets the opacity, and visit picks the
 * scene to draw from the same progress. Reaching the end only stops the timer; the outgoing scene
 * is kept until finish is called or the fade is destroyed.
 */
#include "engine/core/TransitionFade.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/scene/LayerColor.h"

namespace engine {

namespace {
const char* const kFadeTimer = "TransitionFade";
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Scene* outgoing,
                                       const Color3B& color) {
    auto* fade = new TransitionFade();
    if (fade->initWithScenes(duration, incoming, outgoing, color)) {
        fade->autorelease();
        return fade;
    }
    delete fade;
    return nullptr;
}

bool TransitionFade::initWithScenes(float duration, Scene* incoming, Scene* outgoing, const Color3B& color) {
    // Refused before either scene is retained, so deleting the failed fade releases nothing. A
    // null outgoing scene is accepted.
    if (!incoming || incoming == outgoing || !Scene::init()) {
        return false;
    }
    _duration = std::max(0.0f, duration);
    _color = color;
    _in = incoming;
    _in->retain();
    _out = outgoing;
    if (_out) {
        _out->retain();
    }
    _curtain = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    addChild(_curtain);
    // A repeating timer of interval 0 runs once per frame with the frame time; it waits (paused)
    // until the fade enters.
    schedule([this](float dt) { advance(dt); }, 0.0f, kFadeTimer);
    return true;
}

TransitionFade::~TransitionFade() {
    if (_in) {
        _in->release();
    }
    if (_out) {
        _out->release();
    }
}

float TransitionFade::getProgress() const {
    if (_finished) {
        return 1.0f;
    }
    // Avoids dividing by zero: a zero duration reads 0 until the first advance sets _finished.
    if (_duration <= 0.0f) {
        return 0.0f;
    }
    return static_cast<float>(std::min(1.0, _elapsed / _duration));
}

void TransitionFade::advance(float dt) {
    _elapsed += dt;
    if (_elapsed + Scheduler::kTimeTolerance >= _duration) {
        _finished = true;
        unschedule(kFadeTimer);
    }
    updateCurtain();
}

void TransitionFade::updateCurtain() {
    // Up to full colour over the first half, back down over the second.
    const float t = getProgress();
    // Progress 0.25 and 0.75 both give strength 0.5, which is rounded to opacity 128.
    const float strength = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    _curtain->setOpacity(static_cast<std::uint8_t>(std::clamp(strength, 0.0f, 1.0f) * 255.0f + 0.5f));
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    // The incoming scene starts now, so its timers count from the first frame of the fade.
    if (_in && !_in->isRunning()) {
        _in->onEnter();
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
    // After finish the incoming scene must keep running, so it is left alone here.
    if (!_handedOver && _in && _in->isRunning()) {
        _in->onExit();
    }
    if (_out && _out->isRunning()) {
        _out->onExit();
    }
}

void TransitionFade::finish() {
    if (_handedOver) {
        return;
    }
    unschedule(kFadeTimer);
    _finished = true;
    _handedOver = true;
    updateCurtain();
    // _out is cleared first, so the destructor cannot release the scene a second time and a call
    // to getOutScene during its exit gets null.
    if (Scene* out = _out) {
        _out = nullptr;
        if (out->isRunning()) {
            out->onExit();
        }
        out->cleanup();
        out->release();
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                           std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    // With no outgoing scene the incoming one is drawn from the start.
    Scene* shown = (getProgress() < 0.5f && _out) ? _out : _in;
    if (shown) {
        shown->visit(renderer, parentToWorld, parentOpacity);
    }
    // Drawn last so that it lies over the scene.
    _curtain->visit(renderer, parentToWorld.concat(getNodeToParentTransform()), parentOpacity);
}

} // namespace engine
