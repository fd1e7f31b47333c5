/*
 * Builds a dialog from a layout file, dims what lies behind it and gives it keyboard control.
 * initWithLayout must succeed before the other methods have a layout or keys to work on. Closing
 * goes from closeNextFrame through a timer to the virtual exitSelf.
 */
#include "game/ui/ModalDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

namespace {
constexpr std::uint8_t DIM_OPACITY = 100;
}

ModalDialog* ModalDialog::create(const std::string& layoutFile) {
    auto* dialog = new ModalDialog();
    if (dialog->initWithLayout(layoutFile)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ModalDialog::initWithLayout(const std::string& layoutFile) {
    if (!Layer::init()) {
        return false;
    }
    _layout = SceneKit::loadCentredLayout(layoutFile);
    if (!_layout) {
        return false;
    }
    setTouchEnabled(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, DIM_OPACITY},
                                                         2 * visible.width, 2 * visible.height);
    // On an 800 by 600 view the layer is 1600 by 1200 and starts at -400, -300, so it reaches half
    // a screen beyond each edge.
    dim->setPosition(-visible.width / 2, -visible.height / 2);
    addChild(dim, -1);
    addChild(_layout, 0);
    _keys = KeyFocus::attach(this, _layout);
    return true;
}

void ModalDialog::setBackButton(int tag) {
    // Null when KeyFocus could not be attached; the dialog then works by touch alone.
    if (_keys) {
        _keys->setBackButton(tag);
    }
}

void ModalDialog::setFirstButton(int tag) {
    if (_keys) {
        _keys->setFirstButton(tag);
    }
}

void ModalDialog::onButton(int tag, std::function<void(engine::Ref* sender, int type)> handler) {
    auto* button = _layout ? dynamic_cast<engine::Widget*>(_layout->getChildByTag(tag)) : nullptr;
    if (!button) {
        return;
    }
    button->addTouchEventListener(
        [handler = std::move(handler)](engine::Ref* sender, engine::Widget::TouchEventType type) {
            handler(sender, static_cast<int>(type));
        });
}

void ModalDialog::openIn(engine::Node* parent, int z, int tag) {
    if (!parent) {
        return;
    }
    if (tag >= 0) {
        setTag(tag);
    }
    parent->addChild(this, z);
    NodeTool::scaleSize(this);
}

void ModalDialog::closeNextFrame() {
    // Removing the dialog inside a button's handler could free the button while its listener still
    // runs.
    scheduleOnce([this](float dt) { exitSelf(dt); }, 0.0f, "exitSelf");
}

void ModalDialog::exitSelf(float) {
    removeFromParent();
}
