#pragma once

namespace engine {
class Node;
} // namespace engine
class GameRun;

// The hint: a board left alone for five seconds shows one swap that makes a line, gently pulsing,
// until the next touch. It is drawn over the pieces and touches none of them, so the board plays on
// exactly as it would without it.
class LevelHint {
public:
    explicit LevelHint(GameRun& level) : run(level) {}

    // The time a playable board is left alone, and a touch that ends it.
    void hintUpdate(float dt);
    void hintTouched();
    // A swap that makes a line, one that serves a goal if there is one, pulses until the next touch.
    void showHint();
    void removeHint();

    // Seconds a playable board has been left alone, and the hint shown after five of them.
    float hintIdle = 0;
    engine::Node* hintNode = nullptr;

private:
    GameRun& run;
};
