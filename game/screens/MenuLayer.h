#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
} // namespace engine

// The main menu: the game's first screen and the one the level map returns to.
class MenuLayer : public engine::Layer {
public:
    // true: the back key opens the game's own exit confirmation; false: it asks the host to quit.
    static bool isShowExit;
    // The exit confirmation is open; a second request to open it does nothing.
    static bool isShowExitIng;

    static MenuLayer* create();
    // A scene holding a new menu layer.
    static engine::Scene* scene();
    bool init() override;

    // Scene change to the level map (run from a one-shot timer of 0 s).
    static void playGame(float dt);

    // The menu's buttons: start, help, exit and the music switch.
    void touchEvent(engine::Ref* sender, int type);
    // Plays the opening animation from its start.
    void startOpening(engine::Animation* opening);
    // Whether the opening's pictures are loaded; if not, loads one more (and starts decoding the
    // rest).
    static bool openingLoaded(engine::Node* opening);
    // The opening animation's scenery starts dark and lightens.
    void lightOpeningScenery(engine::Animation* opening);
    // The end of the opening animation: the buttons and the scenery show.
    void bome_end(engine::Animation* animation, engine::MovementEvent event, const std::string& movementName);

    void registerBreak();
    // The back key: the exit confirmation, or the host's quit, as the host has chosen; M switches the
    // music.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void exitView();
    // The exit confirmation as an overlay scene over below (the menu, or the level map); a second
    // request while it is open does nothing. The back key in it cancels.
    static void exitViewOver(engine::Node* below);
    void exitTouchEvent(engine::Ref* sender, int type);
    // The exit confirmation's buttons: confirm ends the game, cancel pops the overlay.
    static void answerExit(engine::Ref* sender, int type);
    // A new overlay scene showing a still, darkened picture of the menu.
    engine::Scene* getTwoScene();
    void menuCloseCallback2(engine::Ref* sender);

    // The root of the menu's scene file.
    engine::Node* sceneRoot = nullptr;
    // At launch: the first frame is shown black, the opening's pictures load on the frames after,
    // and it starts on the frame after they are in.
    enum class OpeningStep { FirstFrame, Loading, Loaded };
    OpeningStep _openingStep = OpeningStep::FirstFrame;
};
