#include "game/board/GameRun.h"

#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/level/Teach.h"

// The one-time lessons of the first levels, as far as they decide the board's touches: during the
// board lesson of the first level only the two pieces inside the lesson's cover can be swapped.

namespace {

constexpr int BOARD_LESSON = 0;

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
    firstSushi = nullptr;
    secondSushi = nullptr;
    if (!canTouch || !pointInRect(location, teach->coverRect)) {
        return false;
    }
    firstSushi = sushiOfPoint(location);
    return canTouch;
}

bool GameRun::lessonAllowsSwap() {
    Teach* teach = boardLesson(*this);
    if (!teach) {
        return true;
    }
    if (!pointInRect(firstSushi->getPosition(), teach->coverRect) ||
        !pointInRect(secondSushi->getPosition(), teach->coverRect)) {
        return false;
    }
    teach->removeMySelf();
    GameData::getInstance()->saveTeachbool(BOARD_LESSON);
    return true;
}

void GameRun::teachOFFAndON(float) {}
