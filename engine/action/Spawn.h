#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs actions together, all starting at once; its duration is the longest of theirs. A shorter
// action ends at its own time (exactly on its end value) and then waits for the others.
class Spawn : public ActionInterval {
public:
    // Null when the list is empty or holds a null action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    // The reverses together, each shorter one delayed so that it ends with the longest: the exact
    // playback of this spawn backwards.
    Spawn* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<bool> _finished;             // given its last step since the start
};

} // namespace engine
