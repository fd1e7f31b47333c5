#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Widget;
}

// The buttons of a dialog or a screen reached with the keyboard or a pad: Tab and the arrows move a
// highlight from button to button (top to bottom, then left to right), and Enter presses the one
// highlighted, as a tap on it would; the highlight grows a button a little beyond its own scale in
// the layout. The back key presses the back button, when one is named. A child of its owner, so it
// goes with it; the keys it takes reach nothing beneath it.
class KeyFocus : public engine::Node {
public:
    // Keys for the visible buttons among the direct children of layout, listened to at owner's place.
    static KeyFocus* attach(engine::Node* owner, engine::Widget* layout);
    // The button (a direct child of the layout, by tag) that the back key presses; -1 for none, and
    // the back key goes on to the screen beneath.
    void setBackButton(int tag) { _backTag = tag; }
    // The button (by tag) the first key highlights, the one a player most likely wants; without
    // one, the first in reading order.
    void setFirstButton(int tag) { _firstTag = tag; }
    // The highlighted button, or null before the first key.
    engine::Widget* getFocused() const;

private:
    bool initWith(engine::Node* owner, engine::Widget* layout);
    void move(int step);
    void press();
    void highlight(int index);
    // Taps the back button; false when there is none to press now.
    bool pressBack();

    engine::Widget* _layout = nullptr;
    int _focus = -1;
    int _backTag = -1;
    int _firstTag = -1;
    // The highlighted button and the scale it has without the highlight.
    engine::Widget* _grown = nullptr;
    float _ownScale = 1.0f;
};
