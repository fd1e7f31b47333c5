#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Widget;
} // namespace engine

// The won screen, in the overlay pushed over the won level. It saves the win as it opens (the next
// level opened, the best score and its stars, the first-win apples), then counts the score up, pops
// in the stars reached and shows the apples, and leads back to the map, which moves on to the next
// level.
class Total : public engine::Layer {
public:
    // The score shown so far by the count-up.
    static int stepState;

    static Total* create();
    bool init() override;

    // The stars of a score against the level's scale, as the level's panel shows them.
    static int evaluate(int score);
    // Keeps the win: the next level opened, the best score and stars, the first-win apples once.
    static void saveResult();
    // The apples a first win of this many stars brings.
    static int appleReward(int stars);

    // Starts the count-up, 1.0 s after the screen opens.
    void setStep(float dt);
    // One step of the count-up, every frame: 10 points more, a star when its mark is passed.
    void step(float dt);
    void pjStar(engine::Node* parent, int star);
    void effects(const engine::Vec2& position);
    void touchEvent(engine::Ref* sender, int type);

    engine::Widget* rootLayout = nullptr;
    bool starShown[3] = {};
};
