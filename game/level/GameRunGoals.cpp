#include "game/board/GameRun.h"

#include <algorithm>

#include "game/app/SceneFlow.h"

// The goals and the moves of a level: the goal list counts up to its targets, a standing swap costs
// a move, and the settled board is tested for the level's end.

namespace {
constexpr int BOOSTER_MOVES = 0;
constexpr int EXTRA_MOVES = 5;
} // namespace

int GameRun::boughtExtraMoves() {
    return SceneFlow::takeBoughtBooster(BOOSTER_MOVES) ? EXTRA_MOVES : 0;
}

void GameRun::subStep(int n) {
    stepLeft = std::max(0, stepLeft - n);
    refreshAllNumberData(rootLayout);
}

void GameRun::judgeInIcon(SushiSprite*) {}

void GameRun::addIconNum(int n, int i) {
    if (i < 0 || i >= taskCount) {
        return;
    }
    iconTypeNum[i] = std::min(iconTypeNum[i] + n, taskList[i][1]);
}

bool GameRun::judgeSucceed() {
    return false;
}

void GameRun::judgeFail() {}

void GameRun::targetView(float) {
    isReady = true;
}
