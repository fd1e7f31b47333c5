/*
 * Supplies two of the screens SceneFlow asks for, the won screen and the offer of more moves, and
 * runs the offer itself. init loads the layout and sends both buttons to touchEvent, which either
 * refreshes the level's moves or puts the failed screen beside the panel and removes the panel.
 */
#include "game/screens/LevelEndPanel.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/screens/FailView.h"
#include "game/screens/Total.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

engine::Node* SceneFlow::wonScreen() {
    return Total::create();
}

engine::Node* SceneFlow::moreMovesOffer() {
    return LevelEndPanel::create();
}

LevelEndPanel* LevelEndPanel::create() {
    return engine::createAutoreleased<LevelEndPanel>();
}

bool LevelEndPanel::init() {
    if (!Layer::init()) {
        return false;
    }
    _layout = SceneKit::loadCentredLayout(LayoutTags::Offer::file(LayoutTags::Offer::MORE_MOVES));
    if (!_layout) {
        return false;
    }
    setTouchEnabled(true);
    addChild(_layout);
    KeyFocus::attach(this, _layout);
    for (int tag : {LayoutTags::Offer::BUY, LayoutTags::Offer::CLOSE}) {
        // A button the layout lacks is passed over, and the panel still opens with the other.
        if (auto* button = dynamic_cast<engine::Widget*>(_layout->getChildByTag(tag))) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
    }
    return true;
}

void LevelEndPanel::touchEvent(engine::Ref* sender, int type) {
    // Buttons are told apart by tag alone; a result matching neither tag does nothing.
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Offer::BUY) {
        engine::Log::message("five more moves granted; the shops that sell them are still to come");
        GameRun::refreshStepData();
    } else if (tag == LayoutTags::Offer::CLOSE) {
        // The failed screen takes the offer's place in the same overlay.
        if (FailView* failed = FailView::create()) {
            // The failed screen goes to this panel's parent and not to the panel, so it outlives
            // the removal below.
            NodeTool::scaleSize(failed);
            getParent()->addChild(failed);
        }
        // Removal waits for a timer of 0 s, because the panel may be destroyed by it and this code
        // still runs inside the touch callback of one of its own buttons.
        scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "exitSelf");
    }
}
