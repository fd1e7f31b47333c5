/*
 * Appends input events to a script file, one flushed line each, in the format InputScript parses.
 * The first failure's message is shared state: once it is set, record() writes nothing more, and
 * close() hands the message to the caller.
 */
#include "engine/platform/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace engine {

InputRecorder::~InputRecorder() {
    std::string ignored;
    close(ignored);
}

bool InputRecorder::open(const std::string& path, const std::vector<std::string>& header,
                         std::string& error) {
    // A recording still open is ended first, so its handle is released before the new path
    // replaces the old.
    std::string ignored;
    close(ignored);
    _path = path;
    _problem.clear();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    for (const std::string& line : header) {
        if (!writeLine("# " + line)) {
            error = _problem;
            // Closing here also resets the file pointer, so isOpen() is false after a failed open.
            close(ignored);
            return false;
        }
    }
    return true;
}

void InputRecorder::record(const InputScript::Event& event) {
    if (_file && _problem.empty()) {
        writeLine(InputScript::formatLine(event));
    }
}

bool InputRecorder::close(std::string& error) {
    if (!_file) {
        return true;
    }
    // A message from an earlier write wins over a failure found while closing.
    if (std::fclose(_file) != 0 && _problem.empty()) {
        _problem = _path + ": cannot be written (" + std::strerror(errno) + ")";
    }
    _file = nullptr;
    if (!_problem.empty()) {
        error = _problem;
        return false;
    }
    return true;
}

bool InputRecorder::writeLine(const std::string& line) {
    if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
        _problem = _path + ": cannot be written (" + std::strerror(errno) + "); the recording stops there";
        return false;
    }
    return true;
}

} // namespace engine
