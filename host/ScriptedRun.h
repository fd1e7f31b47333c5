#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/InputRecorder.h"

namespace engine {
class Application;
class InputPlayer;
class View;
class WindowView;
} // namespace engine

struct HostOptions;

// What makes a run of the host reproducible: the fixed seed and clock (--seed, --clock), the
// recording of the window's input (--record) and the headless replay of a recording (--replay).
class ScriptedRun {
public:
    ScriptedRun();
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Before the launch: reads the replay's script (refusing a bad line with the file, the line and
    // what is wrong), opens the recording, sets the seed and the clock, and gives a replay without
    // --save a fresh temporary progress store. False with the message for the command line.
    bool prepare(const HostOptions& options, std::string& error);
    // Hooks the replay or the recording into app's frames and view's input.
    void attach(engine::Application& app, engine::View* view);
    // The frames a headless run lasts: --frames, or longer when the replay's script needs it.
    int headlessFrames(const HostOptions& options) const;
    // After the run: false with a message when the recording could not be written, a shot failed,
    // or the game ended before the replay's last line.
    bool finish(std::string& error);

private:
    std::int64_t frameCount() const;

    engine::Application* _app = nullptr;
    engine::WindowView* _window = nullptr; // told of input while recording
    std::int64_t _clockStart = 0;
    bool _ownsClock = false;
    bool _shotPending = false; // F12 was pressed while recording
    std::unique_ptr<engine::InputPlayer> _player;
    std::string _replayFile;
    engine::InputRecorder _recorder;
    std::string _temporaryStore; // removed when the run ends
};
