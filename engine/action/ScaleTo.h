#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Scales the target from its scale when the action starts to a fixed scale, uniform or per axis.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // A scale to a fixed value has no inverse until its start is known, so this is a plain copy.
    ScaleTo* reverse() const override;

protected:
    float _startX = 1.0f;
    float _startY = 1.0f;
    float _endX = 1.0f;
    float _endY = 1.0f;
};

} // namespace engine
