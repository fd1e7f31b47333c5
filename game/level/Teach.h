#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Node;
}

// The lesson overlay, a child of the level layer with tag 520 while a lesson is shown: it darkens
// the screen around what the lesson points at. During the board lesson of the first level only the
// two pieces inside coverRect can be touched and swapped; during a button lesson only the button it
// points at works.
class Teach : public engine::Sprite {
public:
    static constexpr int TAG = 520;
    static constexpr int LESSON_COUNT = 6;

    // A lesson overlay; lesson is the lesson number (-1 for the board lesson), layout the head-up
    // display holding the lesson's button.
    static Teach* create(engine::Node* layout, int lesson);
    // An overlay that goes with its level, however the level is left, takes its lesson's state along.
    ~Teach() override;
    using engine::Sprite::init;
    virtual bool init(engine::Node* layout, int lesson);

    // Stores the area to leave clear, stands the overlay at its centre and darkens around it.
    void setCoverRect(const engine::Rect& rect);
    // Darkens around a button, then shows the hand pointing at it.
    void bloakCover(engine::Node* button);
    // Darkens around coverRect, then shows the pointer swiping across it.
    void bloakCoverRect(const engine::Rect& rect);
    void initData();
    // Clears teaching and takes the overlay off the level.
    void removeMySelf();

    // A lesson overlay is showing: set when one is initialised, cleared when it is removed or freed.
    static bool teaching;
    // The tag of the only panel button that works during a lesson; 0 (none) until a button lesson
    // sets it.
    static int curteachIndex;
    // Lesson number -> the button it points at: lesson k = 1..5 at the button of prop k - 1.
    static const int teachIndex[LESSON_COUNT];
    // The area left clear: centre (origin.x, origin.y), width and height; all 0 at construction.
    engine::Rect coverRect;

private:
    // The overlay that set teaching and curteachIndex: only its own end clears them, so that a level
    // scene freed after the next one opened its lesson leaves that lesson be.
    static Teach* shownLesson;
    void forgetLesson();

    // The four dark layers slide in around the area of size around the overlay's origin; then the
    // hand (over a button) or the pointer (over a rectangle) appears.
    void darkenAround(const engine::Size& size, bool overButton);
};
