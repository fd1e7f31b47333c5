#include "game/screens/GameSelect.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Scene.h"
#include "game/app/HostCalls.h"
#include "game/app/PlaceholderView.h"
#include "game/board/GameRun.h"
#include "game/screens/MenuLayer.h"

bool GameSelect::isNext = false;
bool GameSelect::isBuyReady[3] = {false, false, false};
GameSelect* GameSelect::gameSelect = nullptr;

GameSelect* GameSelect::create() {
    return engine::createAutoreleased<GameSelect>();
}

engine::Scene* GameSelect::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GameSelect* layer = GameSelect::create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    gameSelect = layer;
    return scene;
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
    engine::Director::getInstance()->replaceSceneWithFade(next, 0.5f, engine::Color3B::WHITE);
}

void GameSelect::gotoMenu(float) {
    if (gameSelect) {
        gameSelect->RefreshLifeData();
    }
    gameSelect = nullptr;
    engine::Scene* next = MenuLayer::scene();
    if (next) {
        engine::Director::getInstance()->replaceSceneWithFade(next, 1.0f, engine::Color3B::WHITE);
    }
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
