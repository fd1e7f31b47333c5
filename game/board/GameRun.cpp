/*
 * Holds the level layer's static state, creates its scene, chooses the rules object for a board
 * and tears the layer down.
 */
#include "game/board/GameRun.h"

#include "engine/scene/Scene.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/ui/SceneKit.h"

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
    return SceneKit::sceneWith<GameRun>(&gameRun);
}

namespace {
GameRunBoard::RulesFactory& rulesFactory() {
    // A function-local static is ready on first call, so installRules may run even during static
    // initialisation.
    static GameRunBoard::RulesFactory factory = nullptr;
    return factory;
}
} // namespace

void GameRunBoard::installRules(RulesFactory makeRules) {
    rulesFactory() = makeRules;
}

// Without an installed factory the board gets a plain BoardListener.
std::unique_ptr<BoardListener> GameRunBoard::newRules(GameRunBoard& board) {
    // Only a GameRun is ever made: the board half is its base.
    return rulesFactory() ? rulesFactory()(static_cast<GameRun&>(board)) : std::make_unique<BoardListener>();
}

GameRun::~GameRun() {
    // Another layer may already be stored here, and its pointer must survive.
    if (gameRun == this) {
        gameRun = nullptr;
    }
    // Runs before the arrays are freed, while the grids still exist.
    rules->boardClosing();
    delete[] matrix;
    delete[] blockMatrix;
    delete[] sushiSeq;
}

bool GameRun::getCurScenes(int id) {
    Scenes* record = readJson::getScenes(id);
    // A miss leaves curScenesData on its earlier record.
    if (!record) {
        return false;
    }
    curScenesData = record;
    return true;
}
