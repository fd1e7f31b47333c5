#pragma once

#include <initializer_list>
#include <string>

#include "game/ui/ModalDialog.h"

namespace engine {
class Ref;
class Widget;
} // namespace engine

// What the life, apple and diamond shops share: a dialog whose buttons go to the shop's touchEvent,
// a close button that shrinks the shop away, and the class-wide reference to the layout of the shop
// of its class opened last, cleared when that shop goes away so that it never points at a removed
// layout. Prices are checked here before anything is taken, so no count goes below zero.
class ShopLayer : public ModalDialog {
public:
    // The z-order at which a shop or offer adds the shop it opens on itself.
    static constexpr int ON_TOP_Z = 10;

    ~ShopLayer() override;

    virtual void touchEvent(engine::Ref* sender, int type) = 0;
    // Shrinks the shop away and removes it; a second call while it shrinks does nothing.
    void exitSelf(float dt) override;

    // Takes price diamonds (apples) and returns true when there are at least that many; otherwise
    // takes nothing and returns false.
    static bool takeZuanShi(int price);
    static bool takeApple(int price);
    // Opens a new diamond (apple) shop with its pop-in on holder at ON_TOP_Z, saying that there
    // are not enough diamonds (apples) for what the player wanted.
    static void openZuanShiOn(engine::Node* holder);
    static void openAppleOn(engine::Node* holder);
    // Says on the shop why it opened; a shop the player opened says nothing.
    void setReason(const std::string& text);
    static constexpr const char* NO_DIAMONDS = "Not enough diamonds";
    static constexpr const char* NO_APPLES = "Not enough apples";
    static constexpr const char* NO_LIVES = "No lives left: get one to play";

protected:
    // For a shop of five offer rows: the row (0..4) whose button's touch ended. The close button
    // closes the shop; it and every other touch give -1.
    int endedRow(engine::Ref* sender, int type);
    // Loads the layout, stores it in *classWide, sends the buttons' touches to touchEvent.
    bool initShop(const std::string& layoutFile, engine::Widget** classWide,
                  std::initializer_list<int> buttons);
    // The same for a shop of five offer rows: the rows 956..960, then the close button.
    bool initRowShop(const std::string& layoutFile, engine::Widget** classWide);

private:
    engine::Widget** _classWide = nullptr;
    bool _closing = false;
};
