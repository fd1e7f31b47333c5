#include "game/board/Board.h"

#include <list>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Touch.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"

namespace {

// Both halves of a swap glide, and a refused swap glides out and back, at this pace.
constexpr float SWAP_TIME = 0.2f;

// A plain rectangle given by its left and bottom edges; the touch-moved tests use these, edges inside.
bool inCell(const engine::Vec2& point, float left, float bottom, float width, float height) {
    return engine::Rect(left, bottom, width, height).containsPoint(point);
}

} // namespace

// A listener of our own rather than the layer's touch switch: the layer's switch would swallow every
// touch, while the board claims only the touches that begin on it under the rules below.
void Board::registerTouch() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  &layer);
}

bool Board::onTouchBegan(engine::Touch* touch, engine::Event*) {
    listener.touchStarted();
    if (listener.touchesHeld() || !isReady) {
        return false;
    }
    const engine::Vec2 location = touch->getLocation();
    if (listener.holdsTouches()) {
        return listener.lessonTouchBegan(location);
    }

    firstSushi = nullptr;
    secondSushi = nullptr;
    if (canTouch) {
        firstSushi = sushiOfPoint(location);
        if (firstSushi) {
            listener.pieceTouched(firstSushi);
        }
    }
    return canTouch;
}

void Board::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!firstSushi || !canTouch) {
        return;
    }
    const int r = firstSushi->getRow();
    const int c = firstSushi->getCol();
    const engine::Vec2 p = firstSushi->getPosition();
    const float w = SushiSprite::getContentWidth();
    const float h = SushiSprite::getContentHeigt();
    const engine::Vec2 location = touch->getLocation();

    // A neighbour outside the board leaves nobody to swap with. The pair of an earlier swap of the
    // same touch is no neighbour in that direction, so it must not be swapped again.
    if (inCell(location, p.x - w / 2, p.y + h / 2, w, h)) {
        secondSushi = r + 1 < rowNum ? sushiAt(r + 1, c) : nullptr;
        swapSushi();
    } else if (inCell(location, p.x - w / 2, p.y - 3 * h / 2, w, h)) {
        secondSushi = r - 1 >= 0 ? sushiAt(r - 1, c) : nullptr;
        swapSushi();
    } else if (inCell(location, p.x - 3 * w / 2, p.y - h / 2, w, h)) {
        secondSushi = c - 1 >= 0 ? sushiAt(r, c - 1) : nullptr;
        swapSushi();
    } else if (inCell(location, p.x + w / 2, p.y - h / 2, w, h)) {
        secondSushi = c + 1 < colNum ? sushiAt(r, c + 1) : nullptr;
        swapSushi();
    }
}

SushiSprite* Board::sushiOfPoint(const engine::Vec2& point) {
    const float w = SushiSprite::getContentWidth();
    const float h = SushiSprite::getContentHeigt();
    for (int i = 0; i < rowNum * colNum; ++i) {
        SushiSprite* piece = matrix[i];
        if (!piece) {
            continue;
        }
        const engine::Vec2 p = piece->getPosition();
        if (engine::Rect(p.x - w / 2, p.y - h / 2, w, h).containsPoint(point)) {
            return piece;
        }
    }
    return nullptr;
}

bool Board::pointInRect(const engine::Vec2& point, const engine::Rect& rect) {
    const float cx = rect.origin.x;
    const float cy = rect.origin.y;
    const float halfW = rect.size.width / 2;
    const float halfH = rect.size.height / 2;
    return cx - halfW <= point.x && point.x < cx + halfW && cy - halfH <= point.y && point.y < cy + halfH;
}

void Board::swapSushi() {
    isBusy = true;
    canTouch = false;
    if (!firstSushi || !secondSushi) {
        return;
    }
    GridSprite* blockA = blockAt(firstSushi->getRow(), firstSushi->getCol());
    GridSprite* blockB = blockAt(secondSushi->getRow(), secondSushi->getCol());
    if ((blockA && isNoFrame(blockA)) || (blockB && isNoFrame(blockB))) {
        return;
    }
    if (!listener.allowsSwap()) {
        return;
    }
    if (stepLeft <= 0) {
        return;
    }

    SushiSprite* a = firstSushi;
    SushiSprite* b = secondSushi;
    const engine::Vec2 posA = a->getPosition();
    const engine::Vec2 posB = b->getPosition();
    const int rowA = a->getRow();
    const int colA = a->getCol();
    const int rowB = b->getRow();
    const int colB = b->getCol();
    auto exchange = [&](int ra, int ca, int rb, int cb) {
        matrix[ra * colNum + ca] = a;
        matrix[rb * colNum + cb] = b;
        a->setRow(ra);
        a->setCol(ca);
        b->setRow(rb);
        b->setCol(cb);
    };
    exchange(rowB, colB, rowA, colA);

    if (a->getSuShiIconTypeId() == BOMB || b->getSuShiIconTypeId() == BOMB) {
        // Each callback keeps its own piece: a touch that begins during the glide clears firstSushi
        // and secondSushi, and the bomb must still go off.
        a->runAction(
            engine::Sequence::create({engine::MoveTo::create(SWAP_TIME, posB),
                                      engine::CallFunc::create([this, a] { listener.bombSwapped(a); })}));
        b->runAction(
            engine::Sequence::create({engine::MoveTo::create(SWAP_TIME, posA),
                                      engine::CallFunc::create([this, b] { listener.bombSwapped(b); })}));
        return;
    }

    std::list<SushiSprite*> lines[4];
    getColChain(a, lines[0]);
    getRowChain(a, lines[1]);
    getColChain(b, lines[2]);
    getRowChain(b, lines[3]);
    bool stands = false;
    for (const auto& line : lines) {
        stands = stands || line.size() > 2;
    }

    if (stands) {
        a->runAction(engine::MoveTo::create(SWAP_TIME, posB));
        b->runAction(engine::MoveTo::create(SWAP_TIME, posA));
        listener.moveSpent();
        return;
    }
    exchange(rowA, colA, rowB, colB);
    a->runAction(engine::Sequence::create(
        {engine::MoveTo::create(SWAP_TIME, posB), engine::MoveTo::create(SWAP_TIME, posA)}));
    b->runAction(engine::Sequence::create(
        {engine::MoveTo::create(SWAP_TIME, posA), engine::MoveTo::create(SWAP_TIME, posB)}));
}
