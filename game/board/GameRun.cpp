#include "game/board/GameRun.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/screens/GameSelect.h"

int GameRun::curlev = 0;
GameRun* GameRun::gameRun = nullptr;
bool GameRun::isShowTwoView = false;
int GameRun::score = 0;
int GameRun::maxScore = 0;
int GameRun::m_colorType = 3;
int GameRun::colorTypeArray[8] = {};

GameRun* GameRun::create() {
    return engine::createAutoreleased<GameRun>();
}

engine::Scene* GameRun::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GameRun* layer = GameRun::create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    gameRun = layer;
    return scene;
}

GameRun::~GameRun() {
    if (gameRun == this) {
        gameRun = nullptr;
    }
    delete[] matrix;
    delete[] blockMatrix;
    delete[] sushiSeq;
}

bool GameRun::getCurScenes(int id) {
    Scenes* record = readJson::getScenes(id);
    if (!record) {
        return false;
    }
    curScenesData = record;
    return true;
}

void GameRun::gotoSelectView(float) {
    gameRun = nullptr;
    if (engine::Scene* next = GameSelect::createScene()) {
        engine::Director::getInstance()->replaceSceneWithFade(next, 0.5f, engine::Color3B::WHITE);
    }
}

void GameRun::gotoMySelf(float) {
    gameRun = nullptr;
    if (engine::Scene* next = GameRun::createScene()) {
        engine::Director::getInstance()->replaceSceneWithFade(next, 0.5f, engine::Color3B::WHITE);
    }
}
