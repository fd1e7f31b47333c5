#include "game/board/GameRun.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

// The level's screen around the board: the background, the head-up display, the ways out of the
// level, the number writers and the particle helpers the rules use.

namespace {

constexpr int BACKGROUND_Z = -2;
constexpr int LAYOUT_Z = 2;
constexpr int PARTICLE_Z = 11;
constexpr float LEAVE_FADE = 0.5f;

} // namespace

engine::Scene* SceneFlow::levelScene(int level) {
    GameRun::curlev = level;
    return GameRun::createScene();
}

void GameRun::buildScreen(const char* layoutFile, int levelLabelTag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        background->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        background->setPosition(0.0f, win.height);
        addChild(background, BACKGROUND_Z);
    }
    rootLayout = engine::LayoutReader::load(layoutFile);
    if (rootLayout) {
        addChild(rootLayout, LAYOUT_Z);
        NodeTool::RefreshTextBMFontNum(rootLayout, levelLabelTag, curlev + 1);
        refreshAllNumberData(rootLayout);
    }
}

void GameRun::initView() {
    buildScreen(LayoutTags::GamePanel::FILE, LayoutTags::GamePanel::LEVEL);
    startGame();
}

void GameRun::gotoSelectView(float) {
    gameRun = nullptr;
    SceneKit::changeScene(SceneFlow::mapScene(), LEAVE_FADE);
}

void GameRun::gotoMySelf(float) {
    gameRun = nullptr;
    SceneKit::changeScene(GameRun::createScene(), LEAVE_FADE);
}

void GameRun::setTextBMFont(engine::Node* label, int n) {
    if (auto* text = dynamic_cast<engine::Text*>(label)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", n);
        text->setString(buffer);
    }
}

void GameRun::setTextBMFontAndSymbol(engine::Node* label, int n) {
    if (auto* text = dynamic_cast<engine::Text*>(label)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d%%", n);
        text->setString(buffer);
    }
}

engine::Node* GameRun::lizi(engine::Node* node, const std::string& file) {
    if (!node) {
        return nullptr;
    }
    return liziVec2(node->getPosition(), file);
}

engine::Node* GameRun::liziVec2(const engine::Vec2& position, const std::string& file) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) {
        return nullptr;
    }
    particle->setScale(0.5f);
    particle->setPosition(position);
    particle->setBlendAdditive(false);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, PARTICLE_Z);
    return particle;
}
