#include "game/screens/GameSelect.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Scene.h"
#include "game/app/HostCalls.h"
#include "game/app/PlaceholderView.h"
#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/screens/MenuLayer.h"
#include "game/ui/SceneKit.h"

bool GameSelect::isNext = false;
bool GameSelect::isBuyReady[3] = {false, false, false};
GameSelect* GameSelect::gameSelect = nullptr;

namespace {
constexpr float LEVEL_FADE = 0.5f;
constexpr float MENU_FADE = 1.0f;
} // namespace

engine::Scene* SceneFlow::mapScene() {
    return GameSelect::createScene();
}

bool SceneFlow::takeBoughtBooster(int booster) {
    if (booster < 0 || booster >= 3 || !GameSelect::isBuyReady[booster]) {
        return false;
    }
    GameSelect::isBuyReady[booster] = false;
    return true;
}

GameSelect* GameSelect::create() {
    return engine::createAutoreleased<GameSelect>();
}

engine::Scene* GameSelect::createScene() {
    return SceneKit::sceneWith<GameSelect>(&gameSelect);
}

bool GameSelect::init() {
    if (!Layer::init()) {
        return false;
    }
    for (bool& bought : isBuyReady) {
        bought = false;
    }
    PlaceholderView::addTo(this, "Level map", "Tap for level " + std::to_string(GameRun::curlev + 1));
    setTouchEnabled(true);
    registerBreak();
    return true;
}

GameSelect::~GameSelect() {
    if (gameSelect == this) {
        gameSelect = nullptr;
    }
}

bool GameSelect::onTouchBegan(engine::Touch*, engine::Event*) {
    return !isNext;
}

void GameSelect::onTouchEnded(engine::Touch*, engine::Event*) {
    scheduleOnce(GameSelect::gotoGame, 0.0f, "gotoGame");
}

void GameSelect::gotoGame(float) {
    engine::Scene* next = GameRun::createScene();
    if (!next) {
        // The level file lacks the chosen level: the map stays, and says why.
        engine::Log::message("level " + std::to_string(GameRun::curlev + 1) +
                             " is missing from data.json; staying on the map");
        return;
    }
    gameSelect = nullptr;
    SceneKit::changeScene(next, LEVEL_FADE);
}

void GameSelect::gotoMenu(float) {
    if (gameSelect) {
        gameSelect->RefreshLifeData();
    }
    gameSelect = nullptr;
    SceneKit::changeScene(MenuLayer::scene(), MENU_FADE);
}

void GameSelect::registerBreak() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void GameSelect::onKeyReleased(engine::KeyCode, engine::Event*) {
    HostCalls::callGameExit();
}

void GameSelect::RefreshLifeData() {}
