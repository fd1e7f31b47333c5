/*
 * Darkens the screen around one spot: four half-transparent layers slide in and leave a clear
 * window, and when the last one arrives a hand or a swiping pointer is added. A button lesson does
 * this during init, while a lesson number outside the table leaves the darkening to a later
 * setCoverRect. The static members tell the rest of the game that a lesson shows and which button
 * works. The overlay initialised last owns them, and they are reset when that one goes.
 */
#include "game/level/Teach.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/ui/LayoutTags.h"

bool Teach::teaching = false;
int Teach::curteachIndex = 0;
Teach* Teach::shownLesson = nullptr;
const int Teach::teachIndex[Teach::LESSON_COUNT] = {
    0,
    LayoutTags::LevelPanel::propButton(0),
    LayoutTags::LevelPanel::propButton(1),
    LayoutTags::LevelPanel::propButton(2),
    LayoutTags::LevelPanel::propButton(3),
    LayoutTags::LevelPanel::propButton(4),
};

namespace {

constexpr std::uint8_t COVER_OPACITY = 150;
constexpr float COVER_SLIDE = 1.0f;
constexpr float POINTER_SWIPE = 0.5f;
constexpr int FIRST_COVER_TAG = 2300; // above, below, left, right: 2300..2303

} // namespace

Teach* Teach::create(engine::Node* layout, int lesson) {
    Teach* teach = new Teach();
    if (teach->init(layout, lesson)) {
        teach->autorelease();
        return teach;
    }
    delete teach;
    return nullptr;
}

Teach::~Teach() {
    forgetLesson();
}

void Teach::forgetLesson() {
    if (shownLesson == this) {
        shownLesson = nullptr;
        teaching = false;
        curteachIndex = 0;
    }
}

bool Teach::init(engine::Node* layout, int lesson) {
    if (!Sprite::init()) {
        return false;
    }
    if (layout && lesson >= 0 && lesson < LESSON_COUNT) {
        if (engine::Node* button = layout->getChildByTag(teachIndex[lesson])) {
            engine::Node* parent = button->getParent();
            // The overlay must stand on the button before bloakCover runs, because the covers are
            // its children and are computed from its position. World space is needed since they
            // are measured against the whole visible screen.
            setPosition(parent ? parent->convertToWorldSpace(button->getPosition()) : button->getPosition());
            bloakCover(button);
        }
        curteachIndex = teachIndex[lesson];
    }
    initData();
    return true;
}

void Teach::initData() {
    teaching = true;
    shownLesson = this;
    engine::AnimationCache::getInstance().registerFiles("shouzhi/shouzhi0.png", "shouzhi/shouzhi0.plist",
                                                        "shouzhi/shouzhi.ExportJson");
}

void Teach::setCoverRect(const engine::Rect& rect) {
    coverRect = rect;
    // Set before darkening, as darkenAround reads the position back.
    setPosition(rect.origin);
    bloakCoverRect(rect);
}

void Teach::bloakCover(engine::Node* button) {
    darkenAround(button->getContentSize(), true);
}

void Teach::bloakCoverRect(const engine::Rect& rect) {
    darkenAround(rect.size, false);
}

void Teach::darkenAround(const engine::Size& s, bool overButton) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const engine::Vec2 p = getPosition();
    struct Cover {
        engine::Size size;
        engine::Vec2 start;
        engine::Vec2 end;
    };
    // Ends are relative to the overlay. On a 540 x 960 screen with a 100 x 80 target at (270,
    // 400), the upper cover is 960 - 400 - 40 = 520 high from y 440 up, the lower one 360 high
    // from the bottom, and the side ones 270 - 50 = 220 wide. Each starts one screen height or
    // width further out.
    const Cover covers[4] = {
        {{w, h - p.y - s.height / 2}, {-p.x, s.height / 2 + h}, {-p.x, s.height / 2}},
        {{w, p.y - s.height / 2}, {-p.x, -p.y - h}, {-p.x, -p.y}},
        {{p.x - s.width / 2, h}, {-p.x - w, -p.y}, {-p.x, -p.y}},
        {{w - p.x - s.width / 2, h}, {s.width / 2 + w, -p.y}, {s.width / 2, -p.y}},
    };
    for (int i = 0; i < 4; ++i) {
        const Cover& cover = covers[i];
        // A target close to an edge can give a negative size, such as 30 - 80 / 2 = -10, which is
        // held at 0.
        engine::LayerColor* layer =
            engine::LayerColor::create(engine::Color4B{0, 0, 0, COVER_OPACITY},
                                       std::max(0.0f, cover.size.width), std::max(0.0f, cover.size.height));
        if (!layer) {
            continue;
        }
        layer->setPosition(cover.start);
        addChild(layer, 0, FIRST_COVER_TAG + i);
        // The slides last equally long, so hanging the callback on the last one shows the hand or
        // pointer once, with the window complete.
        if (i < 3) {
            layer->runAction(engine::MoveTo::create(COVER_SLIDE, cover.end));
            continue;
        }
        layer->runAction(engine::Sequence::create({
            engine::MoveTo::create(COVER_SLIDE, cover.end),
            engine::CallFunc::create([this, s, overButton] {
                if (overButton) {
                    if (engine::Animation* hand = engine::Animation::create("shouzhi")) {
                        hand->play(0);
                        addChild(hand, 1);
                    }
                } else if (engine::Sprite* pointer = engine::Sprite::create("mobang.png")) {
                    // For a clear area 200 wide the pointer runs from -50 to 50 and back, one
                    // second a round.
                    pointer->setPosition(-s.width / 4, 0);
                    addChild(pointer, 1);
                    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create({
                        engine::MoveBy::create(POINTER_SWIPE, engine::Vec2(s.width / 2, 0)),
                        engine::MoveBy::create(POINTER_SWIPE, engine::Vec2(-s.width / 2, 0)),
                    })));
                }
            }),
        }));
    }
}

void Teach::removeMySelf() {
    // The state is cleared first because removeFromParent may free the overlay, after which its
    // members must not be touched. If something still holds the overlay, the lesson has ended all
    // the same.
    forgetLesson();
    removeFromParent();
}
