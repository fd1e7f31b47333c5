/*
 * Takes a level's goals from their presentation to the verdict. targetView shows the banner, and
 * showIcon then fills the panel and opens input. In play, judgeInIcon matches a removed piece
 * against the board's taskList, which holds a kind and an amount per goal; creditGoal delays the
 * credit by its flight, and addIconNum adds it to iconTypeNum, the counts that judgeSucceed
 * compares. judgeFail does not look at the goals, so judgeSucceed has to be asked first.
 */
#include "game/level/GameRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GoalKinds.h"
#include "game/data/Goods.h"
#include "game/level/Boss.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"

// The goals and the moves of a level: the goals are presented, removed pieces fly to the goals they
// serve, a standing swap costs a move, and the settled board is tested for the level's end.

const char* const GameRun::taskPath[LAST_GOAL_KIND] = {
    "iconimg/icon1.png", "iconimg/icon2.png", "iconimg/icon3.png", "iconimg/icon4.png",
    "iconimg/icon5.png", "iconimg/icon8.png", "grid/gezi1.png",    "grid/gezi5.png",
};

namespace {

// Moves that the map's booster adds to the level.
constexpr int EXTRA_MOVES = OFFERS[BOOSTER_MOVES].grant.amount;
constexpr int GOAL_PANEL_Z = 20;
constexpr int ICON_Z = 10;
// Shared by the glitter's move and the credit's delay, so the count rises as the light arrives.
constexpr float CREDIT_FLIGHT = 0.5f;
constexpr int COUNT_STYLE = 0;
constexpr int TARGET_STYLE = 1;
constexpr int EFFECT_WIN = 10;
constexpr int EFFECT_LOSE = 16;
constexpr int EFFECT_GOALS_MET = 17;
constexpr const char* GLITTER = "lizi/shanshanliang_1.plist";

// An atlas number label centred on its position.
engine::LabelAtlas* centredNumber(int value, const engine::Vec2& at, int style) {
    engine::LabelAtlas* label = NodeTool::createLabelAtlas(value, at, style);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    return label;
}

} // namespace

int GameRun::boughtExtraMoves() {
    return SceneFlow::takeBoughtBooster(BOOSTER_MOVES) ? EXTRA_MOVES : 0;
}

void GameRun::subStep(int n) {
    // Stops at 0, as judgeFail tests for exactly 0: spending 2 moves with 1 left gives 0, where -1
    // would never count as lost.
    _board.stepLeft = std::max(0, _board.stepLeft - n);
    refreshAllNumberData(rootLayout);
}

engine::Vec2 GameRun::goalIconPosition(int i) const {
    // At least 1, so that a level without goals does not divide by zero.
    const int count = std::max(_board.taskCount, 1);
    // The division is in whole numbers: three goals stand 83 apart, at x 250, 333 and 416.
    return engine::Vec2(static_cast<float>(250 / count * i + 250), 900.0f);
}

void GameRun::targetView(float) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Layer* holder = engine::Layer::create();
    addChild(holder, GOAL_PANEL_Z, LayoutTags::LevelScene::GOAL_PANEL);
    // Twice the visible size and moved back by half of it, the dimming reaches half a screen
    // beyond each edge.
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, 100}, 2 * visible.width, 2 * visible.height);
    dim->setPosition(-visible.width / 2, -visible.height / 2);
    holder->addChild(dim, -1);

    if (engine::Widget* layout = engine::LayoutReader::load(LayoutTags::GoalBanner::FILE)) {
        holder->addChild(layout, 0);
        engine::Node* inner = layout->getChildByTag(LayoutTags::GoalBanner::HOLDER);
        engine::Node* panel = inner ? inner->getChildByTag(LayoutTags::GoalBanner::BANNER) : nullptr;
        if (panel) {
            const float y = panel->getPositionY();
            // In for 0.5 s, still for 2 s, out for 0.5 s: the 3 s after which showIcon is due. A
            // change here must be made there too.
            NodeTool::moveFormLeftToRight(panel, engine::Vec2(-300, y), 0.5f, engine::Vec2(270, y), 2.0f,
                                          engine::Vec2(840, y), 0.5f);
            for (int i = 0; i < _board.taskCount; ++i) {
                // Whole-number spacing again: three goals stand at 100, 220 and 340 on the panel.
                // With no goals the loop body, and so the division, is not reached.
                const float x = static_cast<float>(360 / _board.taskCount * i + 100);
                // Kinds count from 1 and the paths from 0, so a kind must lie in
                // 1..LAST_GOAL_KIND.
                if (engine::Sprite* icon = engine::Sprite::create(taskPath[_board.taskList[i][0] - 1])) {
                    icon->setPosition(x, 80);
                    panel->addChild(icon, ICON_Z);
                }
                if (engine::LabelAtlas* target =
                        centredNumber(_board.taskList[i][1], engine::Vec2(x, 35), TARGET_STYLE)) {
                    panel->addChild(target, ICON_Z);
                }
            }
        }
    }
    // Scheduled even when the banner could not be loaded, because input is opened from showIcon.
    scheduleOnce([this](float dt) { showIcon(dt); }, 3.0f, "showIcon");
}

void GameRun::showIcon(float) {
    removeChildByTag(LayoutTags::LevelScene::GOAL_PANEL);
    if (_board.taskCount == 0 || !rootLayout) {
        // Nothing to present: the level takes input at once, or it never would.
        _board.isReady = true;
        return;
    }
    for (int i = 0; i < _board.taskCount; ++i) {
        const engine::Vec2 at = goalIconPosition(i);
        engine::Sprite* icon = engine::Sprite::create(taskPath[_board.taskList[i][0] - 1]);
        if (!icon) {
            // An empty sprite stands in for a missing picture: its action must still run, as the
            // last icon's callback opens input.
            icon = engine::Sprite::create();
        }
        icon->setPosition(at);
        icon->setScale(0.0f);
        rootLayout->addChild(icon, ICON_Z);
        // Each icon waits 0.5 s longer than the one before, then grows for 0.5 s through three
        // full turns. With three goals the last is done after 1.5 s, and play begins.
        icon->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(i) * 0.5f),
            engine::Spawn::create(
                {engine::ScaleTo::create(0.5f, 1.0f), engine::RotateBy::create(0.5f, 1080.0f)}),
            engine::CallFunc::create([this, i, at] {
                if (engine::LabelAtlas* count =
                        centredNumber(_board.iconTypeNum[i], engine::Vec2(at.x, 860.0f), COUNT_STYLE)) {
                    rootLayout->addChild(count, ICON_Z, LayoutTags::LevelScene::goalCount(i));
                }
                // After the count label, since refreshGoalTarget lays out the two side by side and
                // needs both.
                showGoalTarget(i);
                if (i == _board.taskCount - 1) {
                    _board.isReady = true;
                    scheduleOnce([this](float dt) { lessons.teachOFFAndON(dt); }, 0.0f, "teachOFFAndON");
                }
            }),
        }));
    }
}

void GameRun::creditGoal(engine::Node* from, int i) {
    if (engine::Node* glitter = lizi(from, GLITTER)) {
        glitter->runAction(engine::MoveTo::create(CREDIT_FLIGHT, goalIconPosition(i)));
    }
    // The credit is timed on the layer, not on the glitter: a glitter that finishes its emission
    // early removes itself, and the goal must be credited all the same.
    ++goalCreditsInFlight;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(CREDIT_FLIGHT), engine::CallFunc::create([this, i] {
             // Lowered in the same callback that adds the credit, so judgeFail cannot run between
             // the two and miss a goal just met.
             --goalCreditsInFlight;
             addIconNum(1, i);
         })}));
}

void GameRun::judgeInIcon(SushiSprite* piece) {
    if (!piece) {
        return;
    }
    const SuShiIconType type = piece->getSuShiIconTypeId();
    const GridSprite* block = _board.blockAt(piece->getRow(), piece->getCol());
    // A cell without a block is treated as HOLE, so the tests below need no null check.
    const BlockType under = block ? block->getBlockTypeId() : HOLE;
    for (int i = 0; i < _board.taskCount; ++i) {
        // Credits still in flight are not counted here, so a goal may be sent more than it needs;
        // addIconNum cuts the surplus.
        if (_board.iconTypeNum[i] >= _board.taskList[i][1]) {
            continue;
        }
        const int kind = _board.taskList[i][0];
        // The tests are independent: a piece of a collected colour lying on a STAR block serves
        // both goals.
        if (type <= COLOR_5 && kind == colourGoal(type)) {
            creditGoal(piece, i);
        }
        if (type == THREE_HIT && piece->getRCount() == 0 && kind == THREE_HIT_GOAL) {
            creditGoal(piece, i);
        }
        if (blockKind(under).openSoil && kind == SOIL_GOAL) {
            creditGoal(piece, i);
        }
        if (under == STAR && kind == STAR_GOAL) {
            creditGoal(piece, i);
        }
    }
}

void GameRun::addIconNum(int n, int i) {
    if (i < 0 || i >= _board.taskCount) {
        return;
    }
    // The cap matters because judgeSucceed tests for equality: at 9 of 10, two landing credits
    // give 10, not an 11 that would never match.
    _board.iconTypeNum[i] = std::min(_board.iconTypeNum[i] + n, _board.taskList[i][1]);
    refreshIconData(i);
}

void GameRun::refreshIconData(int i) {
    if (!rootLayout) {
        return;
    }
    // Before showIcon has made the label there is nothing to redraw; the label starts from the
    // current count, so no credit is lost.
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(
            rootLayout->getChildByTag(LayoutTags::LevelScene::goalCount(i)))) {
        char text[16];
        // Sixteen characters hold any 32-bit int with its sign and terminator.
        std::snprintf(text, sizeof text, "%d", _board.iconTypeNum[i]);
        label->setString(text);
    }
    refreshGoalTarget(i);
}

// True means that the goals are met or the boss is beaten, not that the won screen is already on
// its way: shots in the air or bonus waves can still hold it back.
bool GameRun::judgeSucceed() {
    if (isLevelOver) {
        return true;
    }
    if (_board.isBoss) {
        if (!boss || boss->getHp() > 0) {
            return false;
        }
        // With the boss at 0 and shots still out, the answer is true but nothing is scheduled; a
        // later test ends the level.
        if (!isHeroStillShooting()) {
            Audio::getInstance()->playEffect(EFFECT_WIN);
            isLevelOver = true;
            scheduleOnce([this](float dt) { totalView(dt); }, 0.0f, "totalView");
        }
        return true;
    }
    for (int i = 0; i < _board.taskCount; ++i) {
        if (_board.iconTypeNum[i] != _board.taskList[i][1]) {
            return false;
        }
    }
    // Once, when the goals become met; the test itself runs on every idle frame after.
    if (!isGoalsMetSounded) {
        isGoalsMetSounded = true;
        Audio::getInstance()->playEffect(EFFECT_GOALS_MET);
    }
    // Spare moves start the bonus waves, and a running wave is not started again. The won screen
    // comes only once no moves are left and isJiangLi is off.
    if (_board.stepLeft > 0 || isJiangLi) {
        if (!isJiangLi) {
            bonusWaves.getBigJiangLi();
        }
        return true;
    }
    Audio::getInstance()->playEffect(EFFECT_WIN);
    // Set before the timer fires, so that further tests return at the top and cannot schedule a
    // second screen.
    isLevelOver = true;
    scheduleOnce([this](float dt) { totalView(dt); }, 0.0f, "totalView");
    return true;
}

void GameRun::judgeFail() {
    // Credits on their way may still meet the goals: the next idle frame tests again.
    if (isLevelOver || _board.stepLeft != 0 || goalCreditsInFlight > 0 ||
        (_board.isBoss && isHeroStillShooting())) {
        return;
    }
    Audio::getInstance()->playEffect(EFFECT_LOSE);
    isLevelOver = true;
    scheduleOnce([this](float dt) { failBuyView(dt); }, 0.0f, "failBuyView");
}

bool GameRun::isStillPlaying() const {
    // Moves left are not enough: a boss can fall with moves to spare, and the bonus waves start
    // while some remain.
    return _board.stepLeft > 0 && !isLevelOver && !isJiangLi;
}
