#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

// The game's main scenes and the screens that the start-up, the level and the host ask for, reached
// through the one table that screens/ fills in and installs at start-up (screens/ScreenFlow.cpp), so
// that no room calls a room above it. Before a table is installed, each gives null, false or nothing.
class SceneFlow {
public:
    // What the top room provides; a null entry gives null, false or nothing.
    struct Screens {
        engine::Scene* (*menuScene)() = nullptr;
        engine::Scene* (*mapScene)() = nullptr;
        engine::Scene* (*levelScene)(int level) = nullptr;
        engine::Node* (*wonScreen)() = nullptr;
        engine::Node* (*moreMovesOffer)() = nullptr;
        engine::Node* (*inLevelOffer)(int kind) = nullptr;
        void (*sendPurchase)(int code) = nullptr;
        bool (*takeBoughtBooster)(int booster) = nullptr;
        void (*setMenuShowsExit)(bool show) = nullptr;
    };
    // Every call below goes to screens from now on.
    static void install(const Screens& screens);

    // A new main menu scene; null when it cannot be built.
    static engine::Scene* menuScene();
    // A new level map scene; null when it cannot be built.
    static engine::Scene* mapScene();
    // A new level scene for level (0..LAST_LEVEL), which becomes GameRun::curlev; null when the
    // level file has no such level.
    static engine::Scene* levelScene(int level);

    // The won screen of the level just played, for an overlay pushed over the level.
    static engine::Node* wonScreen();
    // The offer of five more moves that comes before the failed screen, for an overlay pushed over
    // the level.
    static engine::Node* moreMovesOffer();
    // The in-level offer of a prop that has run out, kinds 3..7 (prop = kind - 3), for the level to
    // add at tag 233; null for another kind or when it cannot be built.
    static engine::Node* inLevelOffer(int kind);
    // Requests the goods of a purchase code; granted before it returns.
    static void sendPurchase(int code);

    // Whether the booster (0 five more moves, 1 a spoon, 2 bombs) was bought on the map for the
    // level now starting; the purchase is used up by asking.
    static bool takeBoughtBooster(int booster);
    // The host's choice whether the back key on the menu opens the game's own exit confirmation.
    static void setMenuShowsExit(bool show);
};
