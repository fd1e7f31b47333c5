/*
 * Turns key releases into a moving highlight and into taps on a layout's buttons. The listener set
 * up in initWith sends each key to move, press or pressBack; the last two queue an ordinary touch,
 * so a button's own listener needs no code for keys. The highlight is kept as an index into the
 * list from pressable, which is built anew on every use because buttons can be hidden or disabled
 * in between.
 */
#include "game/ui/KeyFocus.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace {

// The highlighted button grows by this much over its own scale.
constexpr float FOCUS_GROWTH = 1.12f;

// The buttons a player can press now, in reading order: top to bottom, then left to right.
std::vector<engine::Widget*> pressable(engine::Widget* layout) {
    std::vector<engine::Widget*> buttons;
    for (engine::Node* child : layout->getChildren()) {
        auto* button = dynamic_cast<engine::Button*>(child);
        if (button && button->isVisible() && button->isTouchEnabled()) {
            buttons.push_back(button);
        }
    }
    // A larger y is higher on the screen and comes first; buttons at the same place keep their
    // child order, so the order does not change from call to call.
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Widget* a, engine::Widget* b) {
        if (a->getPositionY() != b->getPositionY()) {
            return a->getPositionY() > b->getPositionY();
        }
        return a->getPositionX() < b->getPositionX();
    });
    return buttons;
}

void tap(engine::Widget* button) {
    // A button's position is in its parent's space, while the touch is queued in world space.
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    // A tap, as a finger gives it: down in this frame's input, up in the next.
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->queueTouch(engine::TouchPhase::Began, at);
    dispatcher->queueTouch(engine::TouchPhase::Ended, at);
}

} // namespace

KeyFocus* KeyFocus::attach(engine::Node* owner, engine::Widget* layout) {
    if (!owner || !layout) {
        return nullptr;
    }
    auto* focus = new KeyFocus();
    if (focus->initWith(owner, layout)) {
        focus->autorelease();
        owner->addChild(focus);
        return focus;
    }
    // It was not handed to autorelease, so it is still owned here.
    delete focus;
    return nullptr;
}

bool KeyFocus::initWith(engine::Node* owner, engine::Widget* layout) {
    if (!Node::init()) {
        return false;
    }
    _layout = layout;
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        using engine::KeyCode;
        if (key == KeyCode::Tab || key == KeyCode::Right || key == KeyCode::Down) {
            move(1);
        } else if (key == KeyCode::Left || key == KeyCode::Up) {
            move(-1);
        } else if (key == KeyCode::Select) {
            press();
        } else if (key != KeyCode::Back || !pressBack()) {
            return; // the back key and the rest go on to the screen beneath
        }
        // Reached when the key was taken here, even if move found no button to highlight.
        if (event) {
            event->stopPropagation();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  owner);
    return true;
}

void KeyFocus::move(int step) {
    const std::vector<engine::Widget*> buttons = pressable(_layout);
    if (buttons.empty()) {
        return;
    }
    const int count = static_cast<int>(buttons.size());
    // The first key only shows the highlight, whatever its direction.
    if (_focus < 0) {
        const auto first = std::find_if(buttons.begin(), buttons.end(), [this](engine::Widget* button) {
            return button->getTag() == _firstTag;
        });
        highlight(first == buttons.end() ? 0 : static_cast<int>(first - buttons.begin()));
        return;
    }
    // Wraps at both ends. With 3 buttons, a step back from 0 gives -1 % 3 = -1, then 2; without
    // adding count the index would stay negative.
    highlight(((_focus + step) % count + count) % count);
}

void KeyFocus::highlight(int index) {
    const std::vector<engine::Widget*> buttons = pressable(_layout);
    // The button that had the highlight goes back to its own scale, if it is still there.
    if (_grown && std::find(buttons.begin(), buttons.end(), _grown) != buttons.end()) {
        // Undone before the new scale is read: highlighting the same button again would otherwise
        // take 1.12 as its own scale and grow it to about 1.25. The search compares addresses
        // only, so a button that is gone is not touched.
        _grown->setScale(_ownScale);
    }
    _grown = nullptr;
    _focus = index;
    if (index >= 0 && index < static_cast<int>(buttons.size())) {
        _grown = buttons[static_cast<std::size_t>(index)];
        _ownScale = _grown->getScale();
        _grown->setScale(_ownScale * FOCUS_GROWTH);
    }
}

engine::Widget* KeyFocus::getFocused() const {
    const std::vector<engine::Widget*> buttons = pressable(_layout);
    // The index can outlast the list it was made from: with 3 set and only 3 buttons left there is
    // no focus, and press then moves the highlight to (3 + 1) % 3 = 1.
    return _focus >= 0 && _focus < static_cast<int>(buttons.size())
               ? buttons[static_cast<std::size_t>(_focus)]
               : nullptr;
}

void KeyFocus::press() {
    engine::Widget* button = getFocused();
    if (!button) {
        move(1); // the first Enter shows where the highlight is
        return;
    }
    tap(button);
}

bool KeyFocus::pressBack() {
    // With no back button named, the lookup is skipped and the key is passed on.
    auto* button = _backTag >= 0 ? dynamic_cast<engine::Widget*>(_layout->getChildByTag(_backTag)) : nullptr;
    if (!button || !button->isVisible() || !button->isTouchEnabled()) {
        return false;
    }
    tap(button);
    return true;
}
