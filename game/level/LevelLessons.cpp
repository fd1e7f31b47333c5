#include "game/level/LevelLessons.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/level/GameRun.h"
#include "game/level/Teach.h"
#include "game/ui/LayoutTags.h"

const int LevelLessons::zhenxinteach[5][6] = {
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

bool LevelLessons::lessonHoldsTouches() const {
    return Teach::teaching;
}

bool LevelLessons::lessonTouchBegan(const engine::Vec2& location) {
    // Only the board lesson of the first level takes touches; the prop lessons take the buttons.
    Teach* teach = boardLesson(run);
    if (!teach) {
        return false;
    }
    run.board().firstSushi = nullptr;
    run.board().secondSushi = nullptr;
    if (!run.board().canTouch || !Board::pointInRect(location, teach->coverRect)) {
        return false;
    }
    run.board().firstSushi = run.board().sushiOfPoint(location);
    return run.board().canTouch;
}

bool LevelLessons::lessonAllowsSwap() {
    Teach* teach = boardLesson(run);
    if (!teach) {
        return true;
    }
    if (!Board::pointInRect(run.board().firstSushi->getPosition(), teach->coverRect) ||
        !Board::pointInRect(run.board().secondSushi->getPosition(), teach->coverRect)) {
        return false;
    }
    teach->removeMySelf();
    GameData::getInstance()->saveTeachbool(BOARD_LESSON);
    return true;
}

void LevelLessons::teachOFFAndON(float) {
    if (run.getChildByTag(Teach::TAG)) {
        return;
    }
    GameData* data = GameData::getInstance();
    // A lesson that could never be completed would hold the touches for good: the board lesson
    // opens only with both of its pieces on the board, a button lesson only with its button.
    if (GameRun::curlev == BOARD_LESSON && !data->getTeachbool(BOARD_LESSON)) {
        if (!run.board().sushiAt(0, 1) || !run.board().sushiAt(0, 2)) {
            return;
        }
        Teach* teach = Teach::create(nullptr, -1);
        if (!teach) {
            return;
        }
        run.addChild(teach, LESSON_Z, Teach::TAG);
        const engine::Vec2 left = run.board().positionOfItem(0, 1);
        const engine::Vec2 right = run.board().positionOfItem(0, 2);
        teach->setCoverRect(engine::Rect((left.x + right.x) / 2, left.y, 2 * SushiSprite::getContentWidth(),
                                         SushiSprite::getContentHeigt()));
    } else if (GameRun::curlev >= 1 && GameRun::curlev < Teach::LESSON_COUNT &&
               !data->getTeachbool(GameRun::curlev)) {
        if (!run.rootLayout || !run.rootLayout->getChildByTag(Teach::teachIndex[GameRun::curlev])) {
            return;
        }
        if (Teach* teach = Teach::create(run.rootLayout, GameRun::curlev)) {
            run.addChild(teach, LESSON_Z, Teach::TAG);
        }
    }
}

void LevelLessons::createTeachAndDropSushi(int row, int col) {
    const int value = row < TEACH_ROWS && col < TEACH_COLS ? zhenxinteach[row][col] : 0;
    if (value <= 0) {
        // A playable cell the fixed board leaves open (a level file drawn otherwise) gets a random piece.
        run.board().createAndDropSushi(row, col);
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
    const engine::Vec2 target = run.board().positionOfItem(row, col);
    piece->setPosition(target.x, target.y + run.board()._windowHeight / 2);
    piece->runAction(engine::Sequence::create({
        engine::MoveTo::create(LESSON_DROP, target),
        engine::CallFunc::create([piece] { piece->setState(1); }),
    }));
    run.addChild(piece, PIECE_Z);
    run.board().matrix[row * run.board().colNum + col] = piece;
}

void LevelLessons::lessonButtonPressed(int tag) {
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
    if (auto* teach = dynamic_cast<Teach*>(run.getChildByTag(Teach::TAG))) {
        teach->removeMySelf();
    }
}
