#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped; it is never done. The time a frame runs past the end
// of a round is carried into the next round, so the rhythm does not drift, and a frame longer than a
// round runs every round it covers (a callback inside fires once per round).
class RepeatForever : public Action {
public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    // Repeats the reverse of the action.
    RepeatForever* reverse() const;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner = nullptr; // retained
};

} // namespace engine
