#pragma once

#include "engine/scene/Sprite.h"
#include "game/data/BlockKinds.h"

// A cell's block: its floor or obstacle. Created once per cell; only its kind, image and counters change.
class GridSprite : public engine::Sprite {
public:
    static GridSprite* create(int row, int col, int kind);
    bool init() override;

    static float getContentWidth() { return 58.0f; }
    static float getContentHeigt() { return 58.0f; }

    void setState(int s) { state = s; }
    // One hit: hitsLeft down (not below 0), then the kind change.
    void removeCount();
    // The kind change after a hit, and the image of the new kind.
    void groupStep();
    int getHitsLeft() const { return hitsLeft; }
    // "icondi/gezi_1.png" on even row + col, "icondi/gezi_2.png" on odd.
    static const char* checkerTile(int row, int col);

    virtual int getRow() const { return row; }
    virtual void setRow(int value) { row = value; }
    virtual int getCol() const { return col; }
    virtual void setCol(int value) { col = value; }
    virtual bool getIsNeedRemove() const { return isNeedRemove; }
    virtual void setIsNeedRemove(bool value) { isNeedRemove = value; }
    virtual bool getIgnoreCheck() const { return ignoreCheck; }
    virtual void setIgnoreCheck(bool value) { ignoreCheck = value; }
    virtual BlockType getBlockTypeId() const { return blockTypeId; }
    virtual void setBlockTypeId(BlockType value) { blockTypeId = value; }
    virtual int getPathId() const { return pathId; }
    virtual void setPathId(int value) { pathId = value; }

protected:
    // Shows file as the block's own image and keeps the cell's 58 x 58 size.
    void showImage(const char* file);

    int state = 0;
    int row = 0;
    int col = 0;
    bool isNeedRemove = false;
    bool ignoreCheck = false;
    BlockType blockTypeId = SOIL;
    int pathId = 0;
    int hitsLeft = 1;
};
