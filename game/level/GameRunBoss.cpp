#include "game/board/GameRun.h"

#include "game/ui/LayoutTags.h"

// The boss levels: their screen, the boss's entrance, and the removed pieces that feed the hero.

void GameRun::initBossView() {
    buildScreen(LayoutTags::BossPanel::FILE, LayoutTags::BossPanel::LEVEL);
    initButton();
    startGame();
}

void GameRun::showBoss(float) {
    isReady = true;
}

void GameRun::judgeSushiInHero(SushiSprite*) {}
