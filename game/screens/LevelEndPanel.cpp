#include "game/screens/LevelEndPanel.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

engine::Node* SceneFlow::wonScreen() {
    return LevelEndPanel::create(LevelEndPanel::Kind::Won);
}

engine::Node* SceneFlow::moreMovesOffer() {
    return LevelEndPanel::create(LevelEndPanel::Kind::MoreMoves);
}

LevelEndPanel* LevelEndPanel::create(Kind kind) {
    auto* panel = new LevelEndPanel();
    if (panel->initWithKind(kind)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

namespace {

struct PanelLayout {
    const char* file;
    std::vector<int> buttons; // wired to touchEvent
    std::vector<int> hidden;  // what the full screens will do, hidden until they exist
};

PanelLayout layoutOf(LevelEndPanel::Kind kind) {
    using namespace LayoutTags;
    switch (kind) {
    case LevelEndPanel::Kind::Won:
        return {Win::FILE, {Win::CONTINUE}, {}};
    case LevelEndPanel::Kind::MoreMoves:
        return {"", {Offer::BUY, Offer::CLOSE}, {}};
    case LevelEndPanel::Kind::Failed:
        return {Lose::FILE, {Lose::MAP}, {Lose::RETRY, Lose::LIFE_SHOP}};
    }
    return {};
}

} // namespace

bool LevelEndPanel::initWithKind(Kind kind) {
    if (!Layer::init()) {
        return false;
    }
    _kind = kind;
    const PanelLayout plan = layoutOf(kind);
    const std::string file =
        kind == Kind::MoreMoves ? LayoutTags::Offer::file(LayoutTags::Offer::MORE_MOVES) : plan.file;
    _layout = SceneKit::loadCentredLayout(file);
    if (!_layout) {
        return false;
    }
    addChild(_layout);
    for (int tag : plan.buttons) {
        if (auto* button = dynamic_cast<engine::Widget*>(_layout->getChildByTag(tag))) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
    }
    for (int tag : plan.hidden) {
        if (auto* widget = dynamic_cast<engine::Widget*>(_layout->getChildByTag(tag))) {
            widget->setVisible(false);
            widget->setTouchEnabled(false);
        }
    }
    if (kind == Kind::Won) {
        NodeTool::RefreshTextBMFontNum(_layout, LayoutTags::Win::LEVEL, GameRun::curlev + 1);
        NodeTool::RefreshTextBMFontNum(_layout, LayoutTags::Win::SCORE, GameRun::score);
        NodeTool::RefreshTextBMFontNum(_layout, LayoutTags::Win::APPLES, 0);
    } else if (kind == Kind::Failed) {
        NodeTool::RefreshTextBMFontNum(_layout, LayoutTags::Lose::LEVEL, GameRun::curlev + 1);
    }
    return true;
}

void LevelEndPanel::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag < 0) {
        return;
    }
    if (_kind == Kind::MoreMoves && tag == LayoutTags::Offer::BUY) {
        engine::Log::message("five more moves granted; the shops that sell them are still to come");
        GameRun::refreshStepData();
        return;
    }
    if (_kind == Kind::MoreMoves && tag == LayoutTags::Offer::CLOSE) {
        // Turning the offer down opens the failed panel in the same overlay.
        engine::Node* overlay = getParent();
        if (LevelEndPanel* failed = create(Kind::Failed)) {
            NodeTool::scaleSize(failed);
            overlay->addChild(failed);
        }
        scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "exitSelf");
        return;
    }
    // Back to the map, on the next frame; the level's result is not kept yet.
    scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
}
