#include "game/level/GameRun.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneFlow.h"
#include "game/ui/NodeTool.h"

// The end of a level: met goals with moves to spare first run the bonus waves (level/BonusWaves);
// then the won screen opens. Moves used up open the offer of five more moves first.

void GameRun::totalView(float) {
    engine::Node* won = SceneFlow::wonScreen();
    if (!won) {
        // The won screen could not be built (its layout said why); the win itself is saved, and
        // the map takes the player on rather than an empty overlay that no tap leaves.
        engine::Log::message("the won screen of level " + std::to_string(curlev + 1) +
                             " could not be shown; the win is saved; back to the map");
        scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
        return;
    }
    engine::Scene* overlay = getTwoScene();
    NodeTool::scaleSize(won);
    overlay->addChild(won);
    engine::Director::getInstance()->pushScene(overlay);
}

void GameRun::failBuyView(float) {
    engine::Scene* overlay = getTwoScene();
    if (engine::Node* offer = SceneFlow::moreMovesOffer()) {
        NodeTool::scaleSize(offer);
        overlay->addChild(offer);
    }
    engine::Director::getInstance()->pushScene(overlay);
}
