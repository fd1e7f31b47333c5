#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The level map between the main menu and the levels.
class GameSelect : public engine::Layer {
public:
    // The map was opened from a won level: it moves on to the next level by itself.
    static bool isNext;
    // Extras bought for the next level: [0] five more moves, [1] a prop, [2] bombs on the board.
    static bool isBuyReady[3];
    // The level-map layer that is alive, if any.
    static GameSelect* gameSelect;

    static GameSelect* create();
    // A scene holding a new map layer, stored in gameSelect.
    static engine::Scene* createScene();
    bool init() override;
    ~GameSelect() override;

    // Scene changes, each run from a one-shot timer of 0 s.
    static void gotoGame(float dt);
    static void gotoMenu(float dt);

    void registerBreak();
    // Any key release asks the host to quit at once.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Stores the lives and their timer before the map is left.
    void RefreshLifeData();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
