#include "game/board/GridSprite.h"

const char* const GridSprite::gridNormal[GridSprite::KIND_COUNT] = {
    "",                // HOLE
    "",                // PLAIN: the checkerboard tile itself
    "grid/gezi1.png",  // SOIL
    "grid/gezi2.png",  // MULTI_FLOOR
    "grid/gezi3.png",  // ICE
    "grid/gezi4.png",  // FRAME
    "grid/star1.png",  // STAR
    "grid/gezi6.png",  // FRAME_SOIL
    "grid/gezi7.png",  // FRAME_MULTI
    "grid/gezi8.png",  // ICE_SOIL
    "grid/gezi9.png",  // ICE_MULTI
    "grid/gezi10.png", // SOIL_MULTI
    "grid/gezi11.png", // FRAME_SOIL_MULTI
};

const int GridSprite::counts[GridSprite::KIND_COUNT] = {1, 1, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2, 3};

namespace {

// The z-order of the checkerboard tile under a block's own image: drawn before the block.
constexpr int TILE_Z = -2;

} // namespace

GridSprite* GridSprite::create(int row, int col, int kind) {
    if (kind < 0 || kind >= KIND_COUNT) {
        return nullptr;
    }
    auto* block = engine::createAutoreleased<GridSprite>();
    if (!block) {
        return nullptr;
    }
    block->setRow(row);
    block->setCol(col);
    block->setBlockTypeId(static_cast<BlockType>(kind));
    block->hitsLeft = counts[kind];
    if (kind == PLAIN) {
        block->showImage(checkerTile(row, col));
    } else if (kind != HOLE) {
        block->showImage(gridNormal[kind]);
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
    switch (blockTypeId) {
    case FRAME_SOIL:
        setBlockTypeId(SOIL);
        break;
    case FRAME_MULTI:
        setBlockTypeId(MULTI_FLOOR);
        break;
    case ICE_SOIL:
        setBlockTypeId(SOIL);
        break;
    case ICE_MULTI:
        setBlockTypeId(MULTI_FLOOR);
        break;
    case SOIL_MULTI:
        setBlockTypeId(MULTI_FLOOR);
        break;
    case FRAME_SOIL_MULTI:
        setBlockTypeId(SOIL_MULTI);
        break;
    default:
        if (!(blockTypeId == STAR && hitsLeft > 0)) {
            setBlockTypeId(PLAIN);
        }
        break;
    }
    setIsNeedRemove(false);

    if (blockTypeId == PLAIN) {
        showImage(checkerTile(row, col));
    } else if (blockTypeId == STAR && hitsLeft == 2) {
        showImage("grid/star2.png");
    } else if (blockTypeId == STAR && hitsLeft == 1) {
        showImage("grid/star3.png");
    } else {
        showImage(gridNormal[blockTypeId]);
    }
    setState(0);
}
