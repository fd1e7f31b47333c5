#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
struct AnimationData;
struct AnimationMovement;

enum class MovementEvent { Start, Complete, LoopComplete };

// A frame-and-transform animation created by name from the files registered with AnimationCache.
// Its parts are sprites showing frames of the animation's atlas, placed about the node's origin.
// play(index) runs one movement with the file's duration and loop flag and reports its events to
// the handler: Start on every play (from inside play), LoopComplete each time a looping movement
// comes round, Complete once when a one-shot one ends. Time advances with the node's per-frame
// update, so it pauses with its scene; a movement of duration d (a multiple of the frame time)
// reports its first LoopComplete or its Complete on update number d / dt after play, and a
// movement of duration 0 on the first update. The handler may call play() or remove the node
// from its parent; the node stays alive until the end of the frame either way.
class Animation : public Node {
public:
    using MovementHandler = std::function<void(Animation*, MovementEvent, const std::string& movementName)>;

    // Null (reported once) when no description of that name is registered.
    static Animation* create(const std::string& name);
    bool initWithName(const std::string& name);

    // Plays the movement with this index from its start; an unknown index is reported once and
    // ignored (the current movement goes on).
    void play(int movementIndex);
    // Holds the current pose; no further events.
    void stop();
    bool hasMovement(int movementIndex) const;
    int getCurrentMovementIndex() const { return _currentIndex; }
    const std::string& getAnimationName() const { return _animationName; }
    bool isPlaying() const { return _playing; }
    void setMovementEventHandler(MovementHandler handler) { _handler = std::move(handler); }
    // Seconds into the current pass of the current movement.
    float getMovementTime() const { return static_cast<float>(_time); }
    // The part sprites, in the order of the description's parts.
    const std::vector<Sprite*>& getParts() const { return _parts; }

    void update(float dt) override;
    void onEnter() override;

protected:
    // Shows every part as the current movement has it at time t (rest pose when nothing plays).
    void applyPose(double t);
    // Calls the handler while keeping the node alive; returns false when the handler started
    // another movement or stopped this one, so the caller must not go on with the old one.
    bool report(MovementEvent event);

    std::string _animationName;
    MovementHandler _handler;
    int _currentIndex = -1;
    // Summed in double precision so that n frames of 1/60 s reach n/60 s.
    double _time = 0.0;
    bool _playing = false;

    std::shared_ptr<const AnimationData> _data;
    const AnimationMovement* _movement = nullptr;
    std::vector<Sprite*> _parts;           // children; the scene graph keeps them alive
    std::vector<std::string> _shownFrames; // per part, to switch frames only when they change
    // Per part, the still span it shows (a key of the movement, or the rest pose), from begin to
    // end; key is null while the part moves.
    struct StillSpan {
        const void* key = nullptr;
        const AnimationMovement* movement = nullptr;
        float begin = 0, end = 0;
    };
    std::vector<StillSpan> _stillShown;
    // Whether every part holds still, in the one movement, from begin to end (the overlap of their
    // spans): a pose within it changes nothing.
    bool _allStill = false;
    const AnimationMovement* _stillMovement = nullptr;
    float _allStillBegin = 0, _allStillEnd = 0;
    std::uint64_t _generation = 0; // bumped by every play and stop
    bool _reportingStart = false;
    bool _startPending = false;
};

} // namespace engine
