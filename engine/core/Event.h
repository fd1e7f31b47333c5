#pragma once

namespace engine {

enum class KeyCode { Back, Other };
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
