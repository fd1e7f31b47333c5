#include "game/board/GameRun.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/ui/NodeTool.h"

namespace {

constexpr int BACKGROUND_Z = -2;
constexpr int LAYOUT_Z = 2;
constexpr int LEVEL_LABEL_TAG = 1010;
constexpr int BOSS_LEVEL_LABEL_TAG = 1675;

// The background behind the board and the head-up display from layoutFile, showing the level number.
void buildScreen(GameRun* run, const char* layoutFile, int levelLabelTag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        background->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        background->setPosition(0.0f, win.height);
        run->addChild(background, BACKGROUND_Z);
    }
    run->rootLayout = engine::LayoutReader::load(layoutFile);
    if (run->rootLayout) {
        run->addChild(run->rootLayout, LAYOUT_Z);
        NodeTool::RefreshTextBMFontNum(run->rootLayout, levelLabelTag, GameRun::curlev + 1);
        run->refreshAllNumberData(run->rootLayout);
    }
}

} // namespace

void GameRun::initView() {
    buildScreen(this, "publish/Page_game_pt.json", LEVEL_LABEL_TAG);
    startGame();
}

void GameRun::initBossView() {
    buildScreen(this, "publish/Page_game_boss.json", BOSS_LEVEL_LABEL_TAG);
    startGame();
}
