#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The action manager calls step(dt) once per frame while the node
// runs; an action never reads a clock. step() of a finite action maps the elapsed time to a fraction
// t in 0..1 and calls update(t); the last step always calls update(1) exactly, also for a zero
// duration or a dt that overshoots the end, and then isDone() is true.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t);
    virtual bool isDone() const;
    // A fresh copy that has not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one (from where this one ends, back to where it started).
    virtual FiniteTimeAction* reverse() const = 0;

protected:
    float _duration = 0.0f;
};

} // namespace engine
