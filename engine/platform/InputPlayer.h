#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/platform/InputScript.h"

namespace engine {

class View;

// Plays an input script into the director frame by frame: before a frame runs, its touches and
// key releases join the input queue (as a window's events would); once it is drawn, its shots are
// written. Frames count from 0, the first frame after the launch.
class InputPlayer {
public:
    // Shots are written into shotFolder, or the working folder when it is empty.
    explicit InputPlayer(InputScript script, std::string shotFolder = std::string())
        : _script(std::move(script)), _shotFolder(std::move(shotFolder)) {}

    // Queues the touches and keys of every line up to frame that has not been played yet.
    void beforeFrame(int frame);
    // Writes the shots of every line up to frame through view; a shot that cannot be written is
    // reported (file and line) and counted.
    void afterFrame(int frame, View* view);

    // Frames a run needs so that the frame of the last line runs: that frame + 1.
    int framesNeeded() const { return _script.getLastFrame() + 1; }
    // The line of the first event not played yet, or 0 once everything was played.
    int firstUnplayedLine() const;
    int getFailedShots() const { return _failedShots; }

private:
    InputScript _script;
    std::string _shotFolder;
    std::size_t _nextInput = 0; // next touch or key to queue
    std::size_t _nextShot = 0;  // next shot to write
    int _failedShots = 0;
};

} // namespace engine
