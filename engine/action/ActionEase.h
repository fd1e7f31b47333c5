#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an inner action over the same duration with its time bent by an easing curve. The curve
// gives exactly 0 at the start and 1 at the end; in between it may leave 0..1 (back easing pulls
// back first), and the inner action follows it there.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    ActionInterval* getInnerAction() const { return _inner; }
    // The eased time for t in 0..1.
    virtual float ease(float t) const = 0;

protected:
    ActionInterval* _inner = nullptr; // retained
};

} // namespace engine
