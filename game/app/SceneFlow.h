#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

// The game's main scenes and the values that cross between them, as app/, the host and the rooms
// below the screens see them. Each is declared here and defined by the room that owns it (named
// beside it), so that no room includes a room above it: the launch reaches the menu, the level
// reaches the map, and the host opens a level, all through this one class.
class SceneFlow {
public:
    // A new main menu scene; null when it cannot be built. Defined in screens/MenuLayer.cpp.
    static engine::Scene* menuScene();
    // A new level map scene; null when it cannot be built. Defined in screens/GameSelect.cpp.
    static engine::Scene* mapScene();
    // A new level scene for level (0..74), which becomes GameRun::curlev; null when the level file
    // has no such level. Defined in level/GameRunScreen.cpp.
    static engine::Scene* levelScene(int level);

    // The won screen of the level just played, for an overlay pushed over the level. Defined in
    // screens/Total.cpp.
    static engine::Node* wonScreen();
    // The offer of five more moves that comes before the failed screen, for an overlay pushed over
    // the level. Defined in screens/ShopBuyView.cpp.
    static engine::Node* moreMovesOffer();
    // The in-level offer of a prop that has run out, kinds 3..7 (prop = kind - 3), for the level to
    // add at tag 233; null for another kind or when it cannot be built. Defined in
    // screens/ShopBuyView.cpp.
    static engine::Node* inLevelOffer(int kind);
    // Requests the goods of a purchase code; granted before it returns. Defined in
    // screens/MessageSMS.cpp.
    static void sendPurchase(int code);

    // Whether the booster (0 five more moves, 1 a spoon, 2 bombs) was bought on the map for the
    // level now starting; the purchase is used up by asking. Defined in screens/GameSelect.cpp.
    static bool takeBoughtBooster(int booster);
    // The host's choice whether the back key on the menu opens the game's own exit confirmation.
    // Defined in screens/MenuLayer.cpp.
    static void setMenuShowsExit(bool show);
};
