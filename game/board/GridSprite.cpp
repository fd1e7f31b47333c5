#include "game/board/GridSprite.h"

namespace {

// The z-order of the checkerboard tile under a block's own image: drawn before the block.
constexpr int TILE_Z = -2;

} // namespace

GridSprite* GridSprite::create(int row, int col, int kind) {
    if (!isBlockKind(kind)) {
        return nullptr;
    }
    auto* block = engine::createAutoreleased<GridSprite>();
    if (!block) {
        return nullptr;
    }
    block->setRow(row);
    block->setCol(col);
    block->setBlockTypeId(static_cast<BlockType>(kind));
    block->hitsLeft = blockKind(kind).hits;
    if (kind == PLAIN) {
        block->showImage(checkerTile(row, col));
    } else if (kind != HOLE) {
        block->showImage(blockKind(kind).image);
        engine::Sprite* tile = engine::Sprite::create(checkerTile(row, col));
        if (tile) {
            tile->setPosition(getContentWidth() / 2, getContentHeigt() / 2);
            block->addChild(tile, TILE_Z);
        }
    }
    block->setState(0);
    return block;
}

bool GridSprite::init() {
    if (!Sprite::init()) {
        return false;
    }
    setContentSize(engine::Size(getContentWidth(), getContentHeigt()));
    return true;
}

const char* GridSprite::checkerTile(int row, int col) {
    return (row + col) % 2 == 0 ? "icondi/gezi_1.png" : "icondi/gezi_2.png";
}

void GridSprite::showImage(const char* file) {
    setTexture(file);
    // The cell stays 58 x 58 whatever the image, so the outline and the tile keep their places.
    setContentSize(engine::Size(getContentWidth(), getContentHeigt()));
}

void GridSprite::removeCount() {
    if (hitsLeft > 0) {
        --hitsLeft;
    }
    groupStep();
    setIsNeedRemove(false);
}

void GridSprite::groupStep() {
    // A star keeps its kind while it has hits left; every other kind gives way to what it leaves.
    if (!(blockTypeId == STAR && hitsLeft > 0)) {
        setBlockTypeId(blockKind(blockTypeId).afterHit);
    }
    setIsNeedRemove(false);

    if (blockTypeId == PLAIN) {
        showImage(checkerTile(row, col));
    } else if (blockTypeId == STAR && hitsLeft == 2) {
        showImage("grid/star2.png");
    } else if (blockTypeId == STAR && hitsLeft == 1) {
        showImage("grid/star3.png");
    } else {
        showImage(blockKind(blockTypeId).image);
    }
    setState(0);
}
