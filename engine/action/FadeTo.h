#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Changes the target's opacity (0..255, rounded to whole steps) from its value when the action starts
// to a fixed one.
class FadeTo : public ActionInterval {
public:
    // opacity is clamped to 0..255.
    static FadeTo* create(float duration, int opacity);
    bool init(float duration, int opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // A fade to a fixed opacity has no inverse until its start is known, so this is a plain copy.
    FadeTo* reverse() const override;
    int getEndOpacity() const { return _end; }

protected:
    int _start = 255;
    int _end = 255;
};

} // namespace engine
