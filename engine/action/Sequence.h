#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs actions one after another; its duration is the sum of theirs. Each action starts (reading
// its start values) only when the one before has ended. A frame that crosses the end of an action
// first finishes it exactly, then goes on into the next, so every action of the sequence (a callback
// too) runs its last step exactly once and in order, however large the frame's dt is.
class Sequence : public ActionInterval {
public:
    // Null when the list is empty or holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // The reverses of the actions, last one first.
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<double> _ends;               // time from the start at which each action ends
    std::size_t _next = 0;                   // the next action to start
    std::size_t _current = kNone;            // the action started and not yet finished
};

} // namespace engine
