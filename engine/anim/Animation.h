#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

enum class MovementEvent { Start, Complete, LoopComplete };

// A frame-and-transform animation created by name from the files registered with AnimationCache.
// Its parts are sprites showing frames of the animation's atlas. play(index) runs one movement with
// the file's duration and loop flag and reports its events to the handler: Start on every play,
// LoopComplete each time a looping movement comes round, Complete once when a one-shot one ends.
// Time advances with the node's per-frame update, so it pauses with its scene.
class Animation : public Node {
public:
    using MovementHandler = std::function<void(Animation*, MovementEvent, const std::string& movementName)>;

    // Null (reported once) when no description of that name is registered.
    static Animation* create(const std::string& name);
    bool initWithName(const std::string& name);

    // Plays the movement with this index; an unknown index is reported once and ignored.
    void play(int movementIndex);
    void stop();
    bool hasMovement(int movementIndex) const;
    int getCurrentMovementIndex() const { return _currentIndex; }
    const std::string& getAnimationName() const { return _animationName; }
    bool isPlaying() const { return _playing; }
    void setMovementEventHandler(MovementHandler handler) { _handler = std::move(handler); }

    void update(float dt) override;
    void onEnter() override;

protected:
    std::string _animationName;
    MovementHandler _handler;
    int _currentIndex = -1;
    float _time = 0.0f;
    bool _playing = false;
};

} // namespace engine
