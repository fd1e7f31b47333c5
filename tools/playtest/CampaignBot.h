#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "tools/playtest/PlaytestBot.h"

namespace engine {
class Node;
}

namespace playtest {

class PlaytestSession;

// Plays the game as a player does from its menu: start, the map, the current level's dialog, the
// level itself (through PlaytestBot), and on to the map after a win; after a loss it retries while a
// life is left; with none left it buys one in the life shop when it has the diamonds, and otherwise
// waits out the lives on the map by moving the clock on. It
// only touches what is on screen and reads the screens; the progress goes to the session's store.
class CampaignBot {
public:
    // A screen that does not appear within this much game time counts as a failure.
    static constexpr int kScreenLimitFrames = 30 * 60;
    // Attempts at one level before the campaign gives up on it.
    static constexpr int kAttemptsPerLevel = 30;

    CampaignBot(PlaytestSession& session, std::uint64_t seed, int levelsToWin);

    // One frame of the campaign, after the session's frame. False once it is over (done or failed).
    bool afterFrame();
    bool failed() const { return !_failure.empty(); }
    const std::string& failure() const { return _failure; }
    int levelsWon() const { return _won; }
    int livesBought() const { return _livesBought; }

private:
    enum class Phase { Menu, Map, Dialog, Level, Won, Lost, LifeShop, Done };

    void fail(const std::string& what);
    void enter(Phase phase);
    // A tap on the widget with tag among the children of holder's layouts, where it is on screen.
    bool tapButton(engine::Node* holder, int tag);
    void queueTap();
    void onMap();
    // In the open life shop: buys one life, closes the shop, and goes back to _afterShop.
    void onLifeShop();
    // Out of lives with the diamonds for one: opens the life shop by the button with tag.
    bool openLifeShop(engine::Node* layout, int tag);
    void report(const char* outcome);

    PlaytestSession& _session;
    std::uint64_t _seed;
    int _levelsToWin;
    int _won = 0;
    int _attempts = 0;
    int _level = -1;
    Phase _phase = Phase::Menu;
    int _framesInPhase = 0;
    std::string _failure;
    std::unique_ptr<PlaytestBot> _bot;
    // A tap under way: the frame its finger lifts.
    int _tapFrames = 0;
    int _mapStillFrames = 0; // frames since the map last glided
    engine::Vec2 _tapAt;
    // Out of lives: the bot leaves the map for the menu, to come back once they have come back.
    bool _awayForLives = false;
    // The screen under the life shop, to go back to once a life was bought.
    Phase _afterShop = Phase::Map;
    int _livesBought = 0;
    // The loss on the failed screen was reported (the bot may come back to it from the life shop).
    bool _lossReported = false;
    int _lastScore = 0;
    int _lastStars = 0;
};

} // namespace playtest
