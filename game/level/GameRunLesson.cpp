#include "game/level/GameRun.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/level/Teach.h"
#include "game/ui/LayoutTags.h"

// The one-time lessons of the first levels: the first level's fixed board with its one guided swap,
// and one prop button on each of the next five levels, each lesson given until it is done once.

const int GameRun::zhenxinteach[5][6] = {
    {0, 4, 1, 4, 4, 0}, {3, 1, 1, 2, 3, 1}, {2, 1, 2, 3, 4, 4}, {2, 2, 4, 2, 4, 2}, {0, 4, 4, 3, 3, 0},
};

namespace {

constexpr int BOARD_LESSON = 0;
constexpr int LESSON_Z = 10;
constexpr int PIECE_Z = 2;
constexpr float LESSON_DROP = 0.5f;
constexpr int TEACH_ROWS = 5;
constexpr int TEACH_COLS = 6;

// The lesson overlay of the first level's board lesson, or null.
Teach* boardLesson(const GameRun& run) {
    if (!Teach::teaching || GameRun::curlev != BOARD_LESSON) {
        return nullptr;
    }
    return dynamic_cast<Teach*>(run.getChildByTag(Teach::TAG));
}

} // namespace

bool GameRun::lessonHoldsTouches() const {
    return Teach::teaching;
}

bool GameRun::lessonTouchBegan(const engine::Vec2& location) {
    // Only the board lesson of the first level takes touches; the prop lessons take the buttons.
    Teach* teach = boardLesson(*this);
    if (!teach) {
        return false;
    }
    _board.firstSushi = nullptr;
    _board.secondSushi = nullptr;
    if (!_board.canTouch || !Board::pointInRect(location, teach->coverRect)) {
        return false;
    }
    _board.firstSushi = _board.sushiOfPoint(location);
    return _board.canTouch;
}

bool GameRun::lessonAllowsSwap() {
    Teach* teach = boardLesson(*this);
    if (!teach) {
        return true;
    }
    if (!Board::pointInRect(_board.firstSushi->getPosition(), teach->coverRect) ||
        !Board::pointInRect(_board.secondSushi->getPosition(), teach->coverRect)) {
        return false;
    }
    teach->removeMySelf();
    GameData::getInstance()->saveTeachbool(BOARD_LESSON);
    return true;
}

void GameRun::teachOFFAndON(float) {
    if (getChildByTag(Teach::TAG)) {
        return;
    }
    GameData* data = GameData::getInstance();
    // A lesson that could never be completed would hold the touches for good: the board lesson
    // opens only with both of its pieces on the board, a button lesson only with its button.
    if (curlev == BOARD_LESSON && !data->getTeachbool(BOARD_LESSON)) {
        if (!_board.sushiAt(0, 1) || !_board.sushiAt(0, 2)) {
            return;
        }
        Teach* teach = Teach::create(nullptr, -1);
        if (!teach) {
            return;
        }
        addChild(teach, LESSON_Z, Teach::TAG);
        const engine::Vec2 left = _board.positionOfItem(0, 1);
        const engine::Vec2 right = _board.positionOfItem(0, 2);
        teach->setCoverRect(engine::Rect((left.x + right.x) / 2, left.y, 2 * SushiSprite::getContentWidth(),
                                         SushiSprite::getContentHeigt()));
    } else if (curlev >= 1 && curlev < Teach::LESSON_COUNT && !data->getTeachbool(curlev)) {
        if (!rootLayout || !rootLayout->getChildByTag(Teach::teachIndex[curlev])) {
            return;
        }
        if (Teach* teach = Teach::create(rootLayout, curlev)) {
            addChild(teach, LESSON_Z, Teach::TAG);
        }
    }
}

void GameRun::createTeachAndDropSushi(int row, int col) {
    const int value = row < TEACH_ROWS && col < TEACH_COLS ? zhenxinteach[row][col] : 0;
    if (value <= 0) {
        // A playable cell the fixed board leaves open (a level file drawn otherwise) gets a random piece.
        _board.createAndDropSushi(row, col);
        return;
    }
    SushiSprite* piece = SushiSprite::create(row, col);
    if (!piece) {
        return;
    }
    const auto type = static_cast<SuShiIconType>(value - 1);
    piece->setSuShiIconTypeId(type);
    piece->setRCount(PIECE_HITS[type]);
    piece->setState(0);
    const engine::Vec2 target = _board.positionOfItem(row, col);
    piece->setPosition(target.x, target.y + _board._windowHeight / 2);
    piece->runAction(engine::Sequence::create({
        engine::MoveTo::create(LESSON_DROP, target),
        engine::CallFunc::create([piece] { piece->setState(1); }),
    }));
    addChild(piece, PIECE_Z);
    _board.matrix[row * _board.colNum + col] = piece;
}

void GameRun::lessonButtonPressed(int tag) {
    GameData* data = GameData::getInstance();
    for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
        if (tag != LayoutTags::LevelPanel::propButton(prop)) {
            continue;
        }
        // The spoon lesson gives its spoon only to a player without one, and is done only then.
        if (prop != 0 || data->getPropNum(0) <= 0) {
            data->savePropNum(prop, 1);
            data->saveTeachbool(prop + 1);
        }
    }
    if (auto* teach = dynamic_cast<Teach*>(getChildByTag(Teach::TAG))) {
        teach->removeMySelf();
    }
}
