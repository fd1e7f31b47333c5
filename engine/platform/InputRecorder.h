#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"

namespace engine {

// Writes a run's input as an input script while it happens: each event is one line, flushed at
// once, so the file holds everything up to the moment a run stops, however it stops.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates path (replacing a file of that name) and writes each header line as a comment. False,
    // with a message naming the file, when it cannot be written.
    bool open(const std::string& path, const std::vector<std::string>& header, std::string& error);
    bool isOpen() const { return _file != nullptr; }
    // Appends the event's line. A failed write is kept for close() and stops the recording.
    void record(const InputScript::Event& event);
    // Closes the file; false, with a message naming it, when any line could not be written.
    bool close(std::string& error);

private:
    bool writeLine(const std::string& line);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _problem; // the first write failure
};

} // namespace engine
