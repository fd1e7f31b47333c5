#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

// The scene the director shows while one scene replaces another: for the first half of the duration
// a layer of the colour fades in over the old scene, then the new scene shows under it as it fades
// out. The incoming scene enters (its timers start) when the fade starts; the outgoing one leaves
// and is released when it ends, and the incoming scene then takes the fade's place in the stack.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* incoming, Scene* outgoing, const Color3B& color);
    ~TransitionFade() override;

    float getDuration() const { return _duration; }
    const Color3B& getColor() const { return _color; }
    Scene* getInScene() const { return _in; }
    Scene* getOutScene() const { return _out; }
    bool isFinished() const { return _finished; }
    // 0 at the start, 1 at the end (also for a zero duration once it has run a frame).
    float getProgress() const;
    // Ends the fade now (the director calls it at the start of the frame after the fade is over, or
    // earlier when another scene change arrives): the outgoing scene leaves, is cleaned up and
    // released; the incoming one keeps running and is no longer the fade's to stop.
    void finish();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;

private:
    bool initWithScenes(float duration, Scene* incoming, Scene* outgoing, const Color3B& color);
    void advance(float dt);
    void updateCurtain();
    float _duration = 0;
    Color3B _color;
    Scene* _in = nullptr;
    Scene* _out = nullptr;
    LayerColor* _curtain = nullptr;
    double _elapsed = 0;
    bool _finished = false;
    bool _handedOver = false; // after finish(): the incoming scene belongs to the director alone
};

} // namespace engine
