/*
 * Replays a parsed script through two cursors over the same event list: one feeds touches and keys
 * to the dispatcher before a frame, the other writes shots after it. Each cursor steps over the
 * events that belong to the other. Both stop at the first event of a later frame, so they depend
 * on the list being in frame order, which InputScript's parsing enforces.
 */
#include "engine/platform/InputPlayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/View.h"

namespace engine {

void InputPlayer::beforeFrame(int frame) {
    const auto& events = _script.getEvents();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Events of a frame number that was passed over are played late, not lost: with events at
    // frames 3, 3 and 7, a call for frame 5 plays two and leaves the cursor at 2.
    for (; _nextInput < events.size() && events[_nextInput].frame <= frame; ++_nextInput) {
        const InputScript::Event& event = events[_nextInput];
        switch (event.kind) {
        case InputScript::Kind::Down:
            dispatcher->queueTouch(TouchPhase::Began, event.location);
            break;
        case InputScript::Kind::Move:
            dispatcher->queueTouch(TouchPhase::Moved, event.location);
            break;
        case InputScript::Kind::Up:
            dispatcher->queueTouch(TouchPhase::Ended, event.location);
            break;
        case InputScript::Kind::Cancel:
            // At once, as the window cancels it: ahead of the input already queued for this frame.
            dispatcher->dispatchTouch(TouchPhase::Cancelled, event.location);
            break;
        case InputScript::Kind::KeyBack:
            dispatcher->queueKeyReleased(KeyCode::Back);
            break;
        case InputScript::Kind::Key:
            dispatcher->queueKeyReleased(event.key);
            break;
        case InputScript::Kind::Shot:
            break; // written after the frame
        }
    }
}

void InputPlayer::afterFrame(int frame, View* view) {
    const auto& events = _script.getEvents();
    for (; _nextShot < events.size() && events[_nextShot].frame <= frame; ++_nextShot) {
        const InputScript::Event& event = events[_nextShot];
        if (event.kind != InputScript::Kind::Shot) {
            continue;
        }
        const std::string path = _shotFolder.empty() ? event.shot : _shotFolder + "/" + event.shot;
        // A missing view counts as a failed shot. The cursor moves on either way, so no shot is
        // tried twice.
        if (!view || !view->saveScreenshot(path)) {
            Log::message(_script.getFileName() + ":" + std::to_string(event.line) + ": the shot " +
                         event.shot + " could not be written");
            ++_failedShots;
        }
    }
}

int InputPlayer::firstUnplayedLine() const {
    const auto& events = _script.getEvents();
    // Both cursors have passed everything before the lesser one. From there an event is unplayed
    // only if its own cursor has not reached it: with _nextInput 3 and _nextShot 2, a touch at
    // index 2 is skipped but a shot there is returned.
    const std::size_t first = std::min(_nextInput, _nextShot);
    for (std::size_t i = first; i < events.size(); ++i) {
        const bool isShot = events[i].kind == InputScript::Kind::Shot;
        if ((isShot && i >= _nextShot) || (!isShot && i >= _nextInput)) {
            return events[i].line;
        }
    }
    return 0;
}

} // namespace engine
