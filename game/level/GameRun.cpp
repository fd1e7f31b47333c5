/*
 * Makes the level layer with its listener and board, hands the board each frame, and unregisters
 * the layer when it dies. The listener factory is asked once, in the constructor, so installRules
 * must come before the layer is made; curlev must be set before init, which passes it to the
 * board.
 */
#include "game/level/GameRun.h"

#include "engine/scene/Scene.h"
#include "game/ui/SceneKit.h"

namespace {

// The in-level prop offer, removed once a purchase has granted the prop.
constexpr int OFFER_TAG = 233;

GameRun::RulesFactory& rulesFactory() {
    static GameRun::RulesFactory factory = nullptr;
    return factory;
}

} // namespace

int GameRun::curlev = 0;
GameRun* GameRun::gameRun = nullptr;
bool GameRun::isShowTwoView = false;
int GameRun::score = 0;
int GameRun::maxScore = 0;

// A listener from the installed factory, or one with no level rules.
GameRun::GameRun()
    : rules(rulesFactory() ? rulesFactory()(*this) : std::make_unique<BoardListener>()),
      _board(*this, *rules) {}

GameRun* GameRun::create() {
    return engine::createAutoreleased<GameRun>();
}

engine::Scene* GameRun::createScene() {
    return SceneKit::sceneWith<GameRun>(&gameRun);
}

void GameRun::installRules(RulesFactory makeRules) {
    rulesFactory() = makeRules;
}

GameRun::~GameRun() {
    // A newer layer may be registered by now; its pointer must survive this one's end.
    if (gameRun == this) {
        gameRun = nullptr;
    }
    // Members outlive the destructor's body, so the board still exists here.
    rules->boardClosing();
}

bool GameRun::init() {
    if (!Layer::init()) {
        return false;
    }
    return _board.init(curlev);
}

void GameRun::update(float dt) {
    _board.update(dt);
    if (isShowTwoView) {
        isShowTwoView = false;
        if (gameRun) {
            if (engine::Node* offer = gameRun->getChildByTag(OFFER_TAG)) {
                offer->removeFromParent();
            }
        }
    }
}
