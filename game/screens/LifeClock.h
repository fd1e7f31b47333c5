#pragma once

namespace engine {
class Node;
}

// The lives that come back by themselves, one every 600 s up to the cap, also while the game is
// closed: the countdown and the life labels of a screen that shows them (the level map and the
// failed screen each hold one). The lives and their anchor live in the progress store.
class LifeClock {
public:
    static constexpr int PERIOD = 600;

    // The labels of the screen's layout: its life count and its countdown.
    LifeClock(int lifeLabelTag, int countdownLabelTag);

    // Credits the lives that became due since the anchor, once, while the screen is built.
    void initGetLifeTime();
    // Shows the life count and moves the anchor to the latest whole period not after now.
    void RefreshLifeData(engine::Node* layout);
    // The countdown of one frame: a life when it runs out, and its "m : s" label.
    void updateTime(engine::Node* layout, float dt);

    float getCountdown() const { return lifeCountdown; }
    void setCountdown(float seconds) { lifeCountdown = seconds; }

private:
    int _lifeLabel;
    int _countdownLabel;
    // Time left until the next life; counts down only while the lives are below the cap.
    float lifeCountdown = 10;
};
