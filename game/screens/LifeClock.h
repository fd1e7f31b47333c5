#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

// The lives that come back by themselves, one every 600 s up to the cap, also while the game is
// closed: the countdown and the life labels of a screen that shows them (the level map and the
// failed screen each hold one). The lives and their anchor live in the progress store.
class LifeClock {
public:
    static constexpr int PERIOD = 600;
    // What the countdown says while the lives are at the cap.
    static constexpr const char* FULL = "Full";
    // Seconds as minutes and two-digit seconds, "10:00", "1:05"; below 0 reads "0:00".
    static std::string countdownText(int seconds);

    // The labels of the screen's layout: its life count and its countdown.
    LifeClock(int lifeLabelTag, int countdownLabelTag);

    // Credits the lives that became due since the anchor, once, while the screen is built.
    void initGetLifeTime();
    // Shows the life count and moves the anchor to the latest whole period not after now.
    void RefreshLifeData(engine::Node* layout);
    // The countdown of one frame: a life when it runs out, and its "m:ss" label.
    void updateTime(engine::Node* layout, float dt);

    float getCountdown() const { return lifeCountdown; }
    void setCountdown(float seconds) { lifeCountdown = seconds; }

private:
    // Adds up to periods lives, never past the cap.
    void creditLives(std::int64_t periods);

    int _lifeLabel;
    int _countdownLabel;
    // Time left until the next life; counts down only while the lives are below the cap.
    float lifeCountdown = 10;
    // Periods since the anchor that a life was already given for, so that moving the anchor past
    // them gives nothing again.
    std::int64_t _periodsCounted = 0;
};
