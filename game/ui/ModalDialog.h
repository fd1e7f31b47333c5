#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Widget;
}
class KeyFocus;

// A dialog that stops the screen beneath it from taking touches: a touch-enabled layer that takes
// every touch reaching it, a black layer of opacity 100 twice the visible size behind its layout,
// and the layout centred. Shops, offers, the pre-level dialog and the level's light dialogs are made
// from it. It closes itself on a one-shot timer of 0 s, never inside a handler.
class ModalDialog : public engine::Layer {
public:
    // A dialog of the layout file; null when the file cannot be loaded.
    static ModalDialog* create(const std::string& layoutFile);
    virtual bool initWithLayout(const std::string& layoutFile);

    // The loaded layout root; its direct children are found by tag.
    engine::Widget* getLayout() const { return _layout; }
    // Sends the touches of the layout's direct child with this tag to handler(sender, type), the
    // shape of every button handler; a missing child is skipped.
    void onButton(int tag, std::function<void(engine::Ref* sender, int type)> handler);
    // The button (a direct child of the layout, by tag) that the back key presses, and the one the
    // first key highlights (see KeyFocus).
    void setBackButton(int tag);
    void setFirstButton(int tag);
    // Adds the dialog to parent at z (with tag, unless -1) and gives it the pop-in.
    void openIn(engine::Node* parent, int z, int tag = -1);
    // Runs exitSelf on the next frame; what a close button does.
    void closeNextFrame();
    // Takes the dialog off its parent at once; a shop overrides it to shrink away first.
    virtual void exitSelf(float dt);

protected:
    engine::Widget* _layout = nullptr;
    KeyFocus* _keys = nullptr;
};
