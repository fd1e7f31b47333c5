#include "tools/soak/SoakNoise.h"

#include "engine/base/Types.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Event.h"

namespace soak {

namespace {

constexpr int SCREEN_WIDTH = 540;
constexpr int SCREEN_HEIGHT = 960;
// A board cell: drags of one cell are the ones a board takes for a swap.
constexpr float CELL = 58.0f;

} // namespace

int SoakNoise::next(int bound) {
    _random = _random * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((_random >> 33) % static_cast<std::uint64_t>(bound));
}

int SoakNoise::queue(int touchChance, int backChance) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int queued = 0;
    if (next(1000) < touchChance) {
        const bool inArea = _area.size.width > 0 && _area.size.height > 0;
        const engine::Vec2 from =
            inArea
                ? engine::Vec2(_area.origin.x + static_cast<float>(next(static_cast<int>(_area.size.width))),
                               _area.origin.y + static_cast<float>(next(static_cast<int>(_area.size.height))))
                : engine::Vec2(static_cast<float>(next(SCREEN_WIDTH)),
                               static_cast<float>(next(SCREEN_HEIGHT)));
        engine::Vec2 to = from;
        switch (next(4)) {
        case 0: // a tap
            break;
        case 1: // a drag of one cell sideways
            to.x += next(2) ? CELL : -CELL;
            break;
        case 2: // a drag of one cell up or down
            to.y += next(2) ? CELL : -CELL;
            break;
        default: // a drag anywhere, off the screen too
            to = engine::Vec2(static_cast<float>(next(SCREEN_WIDTH + 200) - 100),
                              static_cast<float>(next(SCREEN_HEIGHT + 200) - 100));
            break;
        }
        dispatcher->queueTouch(engine::TouchPhase::Began, from);
        dispatcher->queueTouch(engine::TouchPhase::Moved, (from + to) * 0.5f);
        dispatcher->queueTouch(engine::TouchPhase::Moved, to);
        dispatcher->queueTouch(engine::TouchPhase::Ended, to);
        ++_touches;
        ++queued;
    }
    if (next(1000) < backChance) {
        dispatcher->queueKeyReleased(engine::KeyCode::Back);
        ++_backKeys;
        ++queued;
    }
    return queued;
}

} // namespace soak
