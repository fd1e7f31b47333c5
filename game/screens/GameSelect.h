#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layer.h"
#include "game/data/Goods.h"
#include "game/screens/LifeClock.h"
#include "game/ui/LayoutTags.h"

namespace engine {
class Ref;
class Scene;
class Widget;
} // namespace engine
class ModalDialog;

// The level map between the main menu and the levels: 75 level buttons on a tall map that scrolls
// with the finger, the stars of each open level, a fixed top bar with the lives, their countdown,
// the apples and the diamonds, and the pre-level dialog that starts a level for one life. After a
// won level it moves on to the next level by itself and opens its dialog.
class GameSelect : public engine::Layer {
public:
    // The map was opened from a won level: it moves on to the next level by itself.
    static bool isNext;
    // Extras bought for the next level: [0] five more moves, [1] a prop, [2] bombs on the board.
    static bool isBuyReady[BOOSTER_COUNT];
    // The level-map layer that is alive, if any.
    static GameSelect* gameSelect;
    // The map scrolls between this height and 0.
    static constexpr float LOWEST = -2880.0f;
    static constexpr int DIALOG_TAG = 5233;

    static GameSelect* create();
    // A scene holding a new map layer, stored in gameSelect.
    static engine::Scene* createScene();
    bool init() override;
    ~GameSelect() override;

    // Scene changes, each run from a one-shot timer of 0 s.
    static void gotoGame(float dt);
    static void gotoMenu(float dt);

    void initData();
    void initView();
    // Draws stars (0..3) on a level button, and empty places for the rest of the three.
    void paintStar(engine::Node* button, int stars);
    // Rings the button of the furthest open level.
    void markCurrentLevel();
    static constexpr int STAR_TAG = 5301;
    static constexpr int EMPTY_STAR_TAG = 5302;
    static constexpr int CURRENT_TAG = 5303;
    void registerTouch();
    void registerBreak();
    // The keys of the map: the arrows and Tab walk the open levels, Enter opens one, Page Up, Page
    // Down and the wheel scroll, the back key asks before the game closes, M switches the music.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Moves the highlight step open levels on (0: shows it where the map stands) and brings it into view.
    void moveKeyFocus(int step);
    // Moves the map by dy (negative: towards the later levels), never past its ends.
    void scrollMapBy(float dy);
    void scrollMapTo(float y);
    // The life countdown and the easing of the map after a drag.
    void update(float dt) override;
    // How far the map moves down to centre level's button; 0 for a level without one.
    float getToPos(int level);
    // Brings the chosen level into view; after a win it glides on to the next level.
    void gotoPos(float dt);
    void touchEvent(engine::Ref* sender, int type);
    void initTwoView(float dt);
    void twoViewTouchEvent(engine::Ref* sender, int type);
    void removeTwoView(float dt);
    // After a purchase: the open map's lives, apples, diamonds and bought boosters.
    static void RefreshData();
    // The life rule, on the top bar's labels.
    void initGetLifeTime();
    void RefreshLifeData();
    void updateTime(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

    engine::Widget* rootLayout = nullptr;
    engine::Widget* topBar = nullptr;
    // The open pre-level dialog's layout, or null.
    engine::Widget* twoView = nullptr;
    engine::Vec2 lastTouch;
    // Drag distance still to be applied to the map; 0 at rest.
    float scrollSpeed = 0;
    // The level the keyboard's highlight is on, or -1 before the first key.
    int keyFocus = -1;
    LifeClock lives{LayoutTags::MapBar::LIVES, LayoutTags::MapBar::COUNTDOWN};

private:
    // Adds a shop or offer (when it could be built) to the map at z with its pop-in.
    void openShop(ModalDialog* shop, int z);
    // The bought boosters shown bright in the open dialog.
    void showBoosters();
    // While the map rests (no fade, glide or drag) the pre-level dialog is built before a level is
    // chosen, with the pictures of the goals it may show, and the renderer prepares them for drawing
    // over the frames that follow; with a dialog open and still, the level's own work is done ahead.
    void workAhead(float dt);
    void loadAhead(float dt);
    // The dialog built ahead, now the caller's (autoreleased), or null when there is none.
    ModalDialog* takeDialogAhead();
    ModalDialog* _dialogAhead = nullptr;     // retained
    engine::Node* _goalIconsAhead = nullptr; // retained
    bool _dialogAheadFailed = false;
    int _levelAhead = -1; // the level whose work was done ahead
    float _restTime = 0;
    float _settledTime = 0; // no fade, no dialog opening or closing
    // Where the latest touch began: a level button opens only on a tap, not at the end of a drag.
    engine::Vec2 _dragStart;
    // The highlighted button's scale without the highlight.
    float _focusOwnScale = 1.0f;
};
