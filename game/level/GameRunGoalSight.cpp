#include "game/level/GameRun.h"

#include <algorithm>
#include <string>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutTags.h"

// The goals in sight through the whole level: each goal's count goes up as pieces reach it, and
// beside it stands what the goal asks, "8/10"; a tick over the icon tells a goal met.

namespace {

constexpr int LABEL_Z = 10;
constexpr int TICK_Z = 12;
constexpr float COUNT_Y = 860.0f;
constexpr float TARGET_FONT = 20.0f;
constexpr const char* TICK_IMAGE = "ui/icon_check.png";
constexpr float TICK_SCALE = 0.45f;
const engine::Vec2 TICK_OFFSET{20.0f, 18.0f};
// Room for one goal's count and target: the distance between icons, less a gap.
constexpr float ROOM_GAP = 6.0f;

} // namespace

void GameRun::showGoalTarget(int i) {
    if (!rootLayout || i < 0 || i >= _board.taskCount) {
        return;
    }
    engine::Text* target = engine::Text::create("/" + std::to_string(_board.taskList[i][1]),
                                                engine::Label::DEFAULT_FONT, TARGET_FONT);
    target->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    target->setTextColor(engine::Color3B{255, 255, 255});
    target->setOutline(2, engine::Color3B{90, 50, 20});
    rootLayout->addChild(target, LABEL_Z, LayoutTags::LevelScene::goalTarget(i));
    if (engine::Sprite* tick = engine::Sprite::create(TICK_IMAGE)) {
        tick->setScale(TICK_SCALE);
        tick->setPosition(goalIconPosition(i) + TICK_OFFSET);
        rootLayout->addChild(tick, TICK_Z, LayoutTags::LevelScene::goalTick(i));
    }
    refreshGoalTarget(i);
}

void GameRun::refreshGoalTarget(int i) {
    if (!rootLayout || i < 0 || i >= _board.taskCount) {
        return;
    }
    if (engine::Node* tick = rootLayout->getChildByTag(LayoutTags::LevelScene::goalTick(i))) {
        tick->setVisible(_board.iconTypeNum[i] >= _board.taskList[i][1]);
    }
    auto* count =
        dynamic_cast<engine::LabelAtlas*>(rootLayout->getChildByTag(LayoutTags::LevelScene::goalCount(i)));
    auto* target =
        dynamic_cast<engine::Text*>(rootLayout->getChildByTag(LayoutTags::LevelScene::goalTarget(i)));
    if (!count || !target) {
        return;
    }
    // The count and its target side by side, centred under the icon, made smaller where the goals
    // stand too close for them.
    const float countWidth = count->getContentSize().width;
    const float targetWidth = target->getContentSize().width;
    const float room =
        _board.taskCount > 1 ? goalIconPosition(1).x - goalIconPosition(0).x - ROOM_GAP : 1000.0f;
    const float scale = std::min(1.0f, room / (countWidth + targetWidth));
    const float left = goalIconPosition(i).x - (countWidth + targetWidth) * scale / 2;
    count->setScale(scale);
    count->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    count->setPosition(left, COUNT_Y);
    target->setScale(scale);
    target->setPosition(left + countWidth * scale, COUNT_Y);
}
