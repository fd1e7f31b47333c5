#pragma once

namespace engine {

// The keys the engine reports, whatever device they come from (keyboard, game pad, the window).
// FocusLost and FocusGained are no keys: the window reports its focus the same way, so that a
// screen that pauses on a key can pause when the player switches away. ScrollUp and ScrollDown are
// one step of the mouse wheel, told as keys so that a screen that scrolls with Page Up and Page Down
// scrolls with the wheel too.
enum class KeyCode {
    Back,
    Up,
    Down,
    Left,
    Right,
    Select,
    Tab,
    Pause,
    Music,
    PageUp,
    PageDown,
    ScrollUp,
    ScrollDown,
    FocusLost,
    FocusGained,
    Other
};

// The key's name in input scripts ("back", "up", ...); "other" for Other.
inline const char* keyCodeName(KeyCode key) {
    switch (key) {
    case KeyCode::Back:
        return "back";
    case KeyCode::Up:
        return "up";
    case KeyCode::Down:
        return "down";
    case KeyCode::Left:
        return "left";
    case KeyCode::Right:
        return "right";
    case KeyCode::Select:
        return "select";
    case KeyCode::Tab:
        return "tab";
    case KeyCode::Pause:
        return "pause";
    case KeyCode::Music:
        return "music";
    case KeyCode::PageUp:
        return "page-up";
    case KeyCode::PageDown:
        return "page-down";
    case KeyCode::ScrollUp:
        return "scroll-up";
    case KeyCode::ScrollDown:
        return "scroll-down";
    case KeyCode::FocusLost:
        return "focus-lost";
    case KeyCode::FocusGained:
        return "focus-gained";
    case KeyCode::Other:
        break;
    }
    return "other";
}
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What a listener is told along with a touch or a key; stopPropagation() keeps it from the rest.
class Event {
public:
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    bool _stopped = false;
};

} // namespace engine
