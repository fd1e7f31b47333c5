#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Sprite.h"
#include "game/data/PieceKinds.h"

// How a marked piece spreads its removal: alone, along its row, or along its column.
enum DisplayMode {
    NORMAL = 0,
    ROW_CLEAR = 1,
    COLUMN_CLEAR = 2,
};

// A piece on the board: the coloured icon that the player swaps and matches. It shows the "icon"
// animation and, while its multiplier is above 1, a badge with the multiplier.
class SushiSprite : public engine::Sprite {
public:
    static constexpr int TYPE_COUNT = PIECE_TYPE_COUNT;
    static const char* const sushiNormal[TYPE_COUNT];
    static constexpr int BADGE_TAG = 2009;

    // A new piece for the cell with a random type from Board::colorTypeArray; null on failure.
    static SushiSprite* create(int row, int col);
    bool init() override;

    static float getContentWidth() { return 58.0f; }
    static float getContentHeigt() { return 58.0f; }

    // Stores s and plays movement type * 3 + s; a three-hit piece shows 21 + (3 - rCount) instead.
    void setState(int s);
    int getState() const { return state; }
    void bome_end(engine::Animation* animation, engine::MovementEvent event, const std::string& movementName);
    void multipleVisible();
    void addMultiple(int n);
    // One hit on the piece's counter.
    void removeCount();

    virtual int getRow() const { return row; }
    virtual void setRow(int value) { row = value; }
    virtual int getCol() const { return col; }
    virtual void setCol(int value) { col = value; }
    virtual int getMultiple() const { return multiple; }
    virtual void setMultiple(int value) { multiple = value; }
    virtual int getRCount() const { return rCount; }
    virtual void setRCount(int value) { rCount = value; }
    virtual bool getIsNeedRemove() const { return isNeedRemove; }
    virtual void setIsNeedRemove(bool value) { isNeedRemove = value; }
    virtual bool getIgnoreCheck() const { return ignoreCheck; }
    virtual void setIgnoreCheck(bool value) { ignoreCheck = value; }
    virtual DisplayMode getDisplayMode() const { return displayMode; }
    virtual SuShiIconType getSuShiIconTypeId() const { return suShiIconTypeId; }
    virtual void setSuShiIconTypeId(SuShiIconType value) { suShiIconTypeId = value; }
    void setDisplayMode(DisplayMode mode) { displayMode = mode; }

    engine::Animation* getAnim() const { return anim; }

protected:
    int state = 0;
    engine::Animation* anim = nullptr;
    int row = 0;
    int col = 0;
    int multiple = 1;
    int rCount = 1;
    bool isNeedRemove = false;
    bool ignoreCheck = false;
    DisplayMode displayMode = NORMAL;
    SuShiIconType suShiIconTypeId = COLOR_1;
};
