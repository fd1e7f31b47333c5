#include "game/board/Board.h"

#include <algorithm>
#include <cstdlib>
#include <list>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/anim/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/data/GoalKinds.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/ui/NodeTool.h"

namespace {

constexpr int PIECE_Z = 2;
constexpr int BLOCK_Z = 0;
constexpr int OUTLINE_Z = 0;
constexpr int HOLE_OUTLINE_Z = 1;
constexpr const char* EDGE_IMAGE = "icondi/gezi_3.png";
constexpr const char* CORNER_IMAGE = "icondi/jiao.png";
// The first level's lesson is taught on the four colours of its fixed board.
constexpr int LESSON_COLOURS = 4;

// The cell code of the layout grid, 0 (no board) outside it.
int codeAt(int row, int col, int rowNum, int colNum) {
    if (!zhenxin || row < 0 || row >= rowNum || col < 0 || col >= colNum) {
        return HOLE;
    }
    return zhenxin[row][col];
}

// The first level's board lesson has not been given: its board is the lesson's fixed one.
bool boardLessonPending(int level) {
    return level == 0 && !GameData::getInstance()->getTeachbool(0);
}

// Cells whose block holds no piece at the start: holes, ice and stars.
bool startsEmpty(int code) {
    return isBlockKind(code) && blockKind(code).noFirstPiece;
}

// An outline strip or corner as a child of parent.
void addDecoration(engine::Node* parent, const char* file, const engine::Vec2& at, float rotation, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        return;
    }
    sprite->setPosition(at);
    sprite->setRotation(rotation);
    parent->addChild(sprite, z);
}

engine::Size imageSize(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite->getContentSize() : engine::Size();
}

} // namespace

bool Board::init(int level) {
    levelId = level;
    readJson::readandCreat("data.json");
    if (!getCurScenes(levelId)) {
        return false;
    }
    initData();
    if (!listener.buildScreen()) {
        startGame();
    }
    layer.scheduleUpdate();
    registerTouch();
    return true;
}

void Board::initData() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _windowWidth = win.width;
    _windowHeight = win.height;
    colNum = curScenesData->getCol();
    rowNum = curScenesData->getRow();
    zhenxin = curScenesData->getZhenXing();
    Board::m_colorType = curScenesData->getColorType();
    taskdata = curScenesData->getTaskData();
    isBoss = curScenesData->getIsBoss();
    stepNum = curScenesData->getStepNum();
    stepLeft = stepNum + listener.extraMoves();
    initJellyType();

    delete[] sushiSeq;
    sushiSeq = new int[static_cast<std::size_t>(std::max(colNum, 0))];
    initSushiSeq();
    originX = (_windowWidth - SushiSprite::getContentWidth() * static_cast<float>(colNum)) / 2;
    originY = (_windowHeight - SushiSprite::getContentHeigt() * static_cast<float>(rowNum)) / 2;

    const std::size_t cells = static_cast<std::size_t>(std::max(rowNum * colNum, 0));
    delete[] matrix;
    delete[] blockMatrix;
    matrix = new SushiSprite*[cells]();
    blockMatrix = new GridSprite*[cells]();

    registerAnimations();
}

void Board::registerAnimations() {
    engine::AnimationCache::getInstance().registerFiles("icon/icon0.png", "icon/icon0.plist",
                                                        "icon/icon.ExportJson");
}

void Board::initJellyType() {
    taskCount = 0;
    for (int i = 0; i < 4; ++i) {
        if (taskdata && taskdata[i] && taskdata[i][0] > 0) {
            taskList[taskCount][0] = taskdata[i][0];
            taskList[taskCount][1] = taskdata[i][1];
            iconTypeNum[taskCount] = 0;
            ++taskCount;
        }
    }

    // The goals' colours first, then the rest drawn from the colours no goal has taken.
    constexpr int slots = static_cast<int>(sizeof Board::colorTypeArray / sizeof Board::colorTypeArray[0]);
    std::list<int> pool = {COLOR_1, COLOR_2, COLOR_3, COLOR_4, COLOR_5};
    int l = 0;
    for (int i = 0; i < taskCount && l < slots; ++i) {
        const int kind = taskList[i][0];
        if (isColourGoal(kind)) {
            Board::colorTypeArray[l++] = goalColour(kind);
            pool.remove(goalColour(kind));
        } else if (kind == THREE_HIT_GOAL) {
            Board::colorTypeArray[l++] = THREE_HIT;
        }
    }
    while (l < Board::m_colorType && l < slots && !pool.empty()) {
        NodeTool::seedRandom();
        auto it = pool.begin();
        std::advance(it, lrand48() % static_cast<long>(pool.size()));
        Board::colorTypeArray[l++] = *it;
        pool.erase(it);
    }
    // A record asking for more colours than there are (the checked level file never does) draws
    // from those it got; one whose goals need more draws from all of them, so every goal can be met.
    Board::m_colorType = l;

    if (boardLessonPending(levelId)) {
        for (int i = 0; i < LESSON_COLOURS && i < slots; ++i) {
            Board::colorTypeArray[i] = i;
        }
        Board::m_colorType = std::max(Board::m_colorType, LESSON_COLOURS);
    }
}

void Board::initSushiSeq() {
    for (int col = 0; col < colNum; ++col) {
        sushiSeq[col] = 0;
    }
}

void Board::startGame() {
    initBlockMatrix();
    layer.scheduleOnce([this](float dt) { startGameMatrix(dt); }, 2.5f, "startGameMatrix");
}

void Board::startGameMatrix(float) {
    initMatrix();
    // With no rules to present the goals, the board takes touches once they would have been shown.
    layer.scheduleOnce(
        [this](float dt) {
            if (!listener.presentGoals(dt)) {
                isReady = true;
            }
        },
        1.0f, isBoss ? "showBoss" : "targetView");
}

void Board::initBlockMatrix() {
    for (int row = 0; row < rowNum; ++row) {
        for (int col = 0; col < colNum; ++col) {
            createTSFloor(row, col);
            if (codeAt(row, col, rowNum, colNum) != HOLE) {
                createFrame(row, col);
            } else {
                createNullFrameJiao(row, col);
            }
        }
    }
}

void Board::createTSFloor(int row, int col) {
    const engine::Vec2 target = positionOfItem(row, col);
    const engine::Vec2 start = posBlockStart(row, col);
    GridSprite* block = GridSprite::create(row, col, codeAt(row, col, rowNum, colNum));
    if (!block) {
        return;
    }
    block->setPosition(start);
    block->setScale(0.2f);
    // In from outside with a pull-back, then two ever smaller bounces back out towards the start.
    const engine::Vec2 away = start - target;
    block->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::Spawn::create({
            engine::ScaleTo::create(1.0f, 1.0f),
            engine::EaseBackIn::create(engine::MoveTo::create(1.0f, target)),
        }),
        engine::EaseSineOut::create(engine::MoveBy::create(0.2f, away * (1.0f / 10.0f))),
        engine::EaseSineIn::create(engine::MoveTo::create(0.3f, target)),
        engine::EaseSineOut::create(engine::MoveBy::create(0.1f, away * (1.0f / 30.0f))),
        engine::EaseSineIn::create(engine::MoveTo::create(0.2f, target)),
    }));
    layer.addChild(block, BLOCK_Z);
    blockMatrix[row * colNum + col] = block;
}

void Board::createFrame(int row, int col) {
    GridSprite* block = blockAt(row, col);
    if (!block) {
        return;
    }
    const float size = GridSprite::getContentWidth();
    const float half = size / 2;
    const float h = imageSize(EDGE_IMAGE).height;
    const engine::Size corner = imageSize(CORNER_IMAGE);
    const float jw = corner.width;
    const float jh = corner.height;

    const bool topBorder = row == rowNum - 1;
    const bool bottomBorder = row == 0;
    const bool leftBorder = col == 0;
    const bool rightBorder = col == colNum - 1;
    if (topBorder) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(half, size + h / 2), 0, OUTLINE_Z);
    }
    if (bottomBorder) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(half, -h / 2), 0, OUTLINE_Z);
    }
    if (leftBorder) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(-h / 2, half), 90, OUTLINE_Z);
    }
    if (rightBorder) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(size + h / 2, half), 90, OUTLINE_Z);
    }

    const bool top = topBorder || codeAt(row + 1, col, rowNum, colNum) == HOLE;
    const bool bottom = bottomBorder || codeAt(row - 1, col, rowNum, colNum) == HOLE;
    const bool left = leftBorder || codeAt(row, col - 1, rowNum, colNum) == HOLE;
    const bool right = rightBorder || codeAt(row, col + 1, rowNum, colNum) == HOLE;
    if (top && left) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(-jw / 2, size + jh / 2), 0, OUTLINE_Z);
    }
    if (bottom && left) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(-jw / 2, -jh / 2), -90, OUTLINE_Z);
    }
    if (top && right) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(size + jw / 2, size + jh / 2), 90, OUTLINE_Z);
    }
    if (bottom && right) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(size + jw / 2, -jh / 2), 180, OUTLINE_Z);
    }
}

void Board::createNullFrameJiao(int row, int col) {
    GridSprite* block = blockAt(row, col);
    if (!block) {
        return;
    }
    const float size = GridSprite::getContentWidth();
    const float half = size / 2;
    const float t = imageSize(EDGE_IMAGE).height;

    // Only neighbours inside the board: codeAt reads 0 outside it.
    const bool above = codeAt(row + 1, col, rowNum, colNum) > 0;
    const bool below = codeAt(row - 1, col, rowNum, colNum) > 0;
    const bool left = codeAt(row, col - 1, rowNum, colNum) > 0;
    const bool right = codeAt(row, col + 1, rowNum, colNum) > 0;
    if (above) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(half, size - t / 2), 0, HOLE_OUTLINE_Z);
    }
    if (below) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(half, t / 2), 0, HOLE_OUTLINE_Z);
    }
    if (left) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(t / 2, half), 90, HOLE_OUTLINE_Z);
    }
    if (right) {
        addDecoration(block, EDGE_IMAGE, engine::Vec2(size - t / 2, half), 90, HOLE_OUTLINE_Z);
    }
    if (above && left) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(t / 2, size - t / 2), 0, HOLE_OUTLINE_Z);
    }
    if (below && left) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(t / 2, t / 2), -90, HOLE_OUTLINE_Z);
    }
    if (above && right) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(size - t / 2, size - t / 2), 90, HOLE_OUTLINE_Z);
    }
    if (below && right) {
        addDecoration(block, CORNER_IMAGE, engine::Vec2(size - t / 2, t / 2), 180, HOLE_OUTLINE_Z);
    }
}

void Board::initMatrix() {
    NodeTool::seedRandom();
    const bool lesson = boardLessonPending(levelId);
    for (int row = 0; row < rowNum; ++row) {
        for (int col = 0; col < colNum; ++col) {
            if (startsEmpty(codeAt(row, col, rowNum, colNum))) {
                continue;
            }
            if (!(lesson && listener.dropLessonPiece(row, col))) {
                createAndDropSushi(row, col);
            }
        }
    }
    listener.boardFilled();
    startNoConnect();
    placeWornPieces();
    // The match passes of the first frames looked for a move on the board without pieces; the dealt
    // board is looked over afresh once it settles, and reshuffled if it has no move.
    isMoveChecked = false;
}

void Board::placeWornPieces() {
    if (!curScenesData) {
        return;
    }
    // After the lines are broken up, so that no exchange moves a worn piece away from its cell. A worn
    // piece lines up only with three-hit pieces worn alike, so it breaks no line and makes none
    // unless the level puts three such pieces in a row.
    for (const WornPiece& worn : curScenesData->getWorn()) {
        if (worn.row < 0 || worn.row >= rowNum || worn.col < 0 || worn.col >= colNum) {
            continue;
        }
        SushiSprite* piece = matrix[worn.row * colNum + worn.col];
        if (!piece) {
            continue;
        }
        piece->setSuShiIconTypeId(THREE_HIT);
        piece->setRCount(worn.hits);
        piece->setState(0);
    }
}

void Board::createAndDropSushi(int row, int col) {
    const engine::Vec2 bottom = positionOfItem(0, col);
    const engine::Vec2 target = positionOfItem(row, col);
    SushiSprite* piece = SushiSprite::create(row, col);
    if (!piece) {
        return;
    }
    const float cell = SushiSprite::getContentHeigt();
    // New pieces of a column queue up one cell apart above the board, in the order they are made.
    engine::Vec2 start(target.x, bottom.y + _windowHeight / 2 + static_cast<float>(sushiSeq[col]) * cell);
    if (rowNum >= 10) {
        // Half a window above the bottom row no longer clears a board of ten rows or more; the queue
        // then starts one cell above the top row, so every piece falls down, never up, and takes
        // a positive time.
        const float aboveTop =
            positionOfItem(rowNum - 1, col).y + cell * static_cast<float>(1 + sushiSeq[col]);
        start.y = std::max(start.y, aboveTop);
    }
    piece->setPosition(start);
    // Out of sight until it has fallen into the board (showOnlyInsideBoard).
    piece->setVisible(start.y <= positionOfItem(rowNum - 1, col).y + 1.0f);
    piece->runAction(engine::Sequence::create({
        engine::MoveTo::create((start.y - target.y) / _windowHeight, target),
        engine::CallFunc::create([piece] { piece->setState(1); }),
    }));
    layer.addChild(piece, PIECE_Z);
    matrix[row * colNum + col] = piece;
    ++sushiSeq[col];
}

namespace {

// Swaps two pieces' cells, rows, columns and positions at once.
void exchange(SushiSprite** matrix, int colNum, SushiSprite* a, SushiSprite* b) {
    const int ar = a->getRow();
    const int ac = a->getCol();
    const int br = b->getRow();
    const int bc = b->getCol();
    matrix[ar * colNum + ac] = b;
    matrix[br * colNum + bc] = a;
    a->setRow(br);
    a->setCol(bc);
    b->setRow(ar);
    b->setCol(ac);
    const engine::Vec2 pa = a->getPosition();
    a->setPosition(b->getPosition());
    b->setPosition(pa);
}

} // namespace

void Board::startNoConnect() {
    auto hasLine = [this](SushiSprite* piece) {
        std::list<SushiSprite*> horizontal;
        getColChain(piece, horizontal);
        if (horizontal.size() > 2) {
            return true;
        }
        std::list<SushiSprite*> vertical;
        getRowChain(piece, vertical);
        return vertical.size() > 2;
    };
    const int cells = rowNum * colNum;
    for (int i = 0; i < cells; ++i) {
        SushiSprite* a = matrix[i];
        if (!a || !hasLine(a)) {
            continue;
        }
        // Any other piece of the board will do, locked or not; the first exchange that leaves
        // neither piece in a line is kept. If none does, the first match pass clears the line.
        for (int j = 0; j < cells; ++j) {
            SushiSprite* b = matrix[j];
            if (!b || b == a) {
                continue;
            }
            exchange(matrix, colNum, a, b);
            if (!hasLine(a) && !hasLine(b)) {
                againMove(b);
                againMove(a);
                break;
            }
            exchange(matrix, colNum, a, b);
        }
    }
}

void Board::againMove(SushiSprite* piece) {
    if (!piece) {
        return;
    }
    piece->stopAllActions();
    const engine::Vec2 target = positionOfItem(piece->getRow(), piece->getCol());
    const engine::Vec2 start(target.x, target.y + _windowHeight / 2);
    piece->setPosition(start);
    // Out of sight until it has fallen into the board (showOnlyInsideBoard).
    piece->setVisible(start.y <= positionOfItem(rowNum - 1, piece->getCol()).y + 1.0f);
    piece->runAction(engine::Sequence::create({
        engine::MoveTo::create((start.y - target.y) / _windowHeight, target),
        engine::CallFunc::create([piece] { piece->setState(1); }),
    }));
}

engine::Vec2 Board::positionOfItem(int row, int col) const {
    const float w = SushiSprite::getContentWidth();
    const float h = SushiSprite::getContentHeigt();
    return engine::Vec2(originX + w * static_cast<float>(col) + w / 2,
                        originY + h * static_cast<float>(row) + h / 2);
}

engine::Vec2 Board::posBlockStart(int row, int col) const {
    const engine::Vec2 centre(originX + SushiSprite::getContentWidth() * static_cast<float>(colNum) / 2,
                              originY + SushiSprite::getContentHeigt() * static_cast<float>(rowNum) / 2);
    const engine::Vec2 cell = positionOfItem(row, col);
    return cell + (cell - centre) * 4.0f;
}
