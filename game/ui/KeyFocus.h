#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Widget;
}

// The buttons of a dialog reached with the keyboard or a pad: Tab and the arrows move a highlight
// from button to button (top to bottom, then left to right), and Enter presses the one highlighted,
// as a tap on it would. A child of the dialog, so it goes with it; while the dialog shows, the keys
// it takes reach nothing beneath it.
class KeyFocus : public engine::Node {
public:
    // Keys for the visible buttons among the direct children of layout, listened to at owner's place.
    static KeyFocus* attach(engine::Node* owner, engine::Widget* layout);

private:
    bool initWith(engine::Node* owner, engine::Widget* layout);
    void move(int step);
    void press();
    void highlight(int index);

    engine::Widget* _layout = nullptr;
    int _focus = -1;
};
