/*
 * Keeps a text file of frame timings and remembers whether a write failed. After the header, each
 * note and each record the stream is flushed and tested, and the first failure's errno stays in a
 * shared field until close() turns it into a message. With no file open, notes and records do
 * nothing.
 */
#include "engine/platform/FrameTimeLog.h"

#include <cerrno>
#include <cstring>

namespace engine {

FrameTimeLog::~FrameTimeLog() {
    if (_file) {
        std::fclose(_file);
    }
}

bool FrameTimeLog::open(const std::string& path, std::string& error) {
    if (_file) {
        std::fclose(_file);
    }
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = path + ": cannot write the frame times (" + std::strerror(errno) + ")";
        return false;
    }
    _path = path;
    _writeErrno = 0;
    std::fputs("# began_s update_ms draw_ms present_ms drawn\n", _file);
    check();
    return true;
}

void FrameTimeLog::check() {
    if (std::fflush(_file) != 0 || std::ferror(_file)) {
        // EIO stands in for an errno of 0, because 0 in this field means that every line went out.
        if (_writeErrno == 0) {
            _writeErrno = errno != 0 ? errno : EIO;
        }
        // The error flag is sticky, so it is cleared to let the next check see only new failures.
        std::clearerr(_file);
    }
}

bool FrameTimeLog::close(std::string& error) {
    if (!_file) {
        return true;
    }
    // An errno left by some earlier call must not be reported as the reason here.
    errno = 0;
    check();
    if (std::fclose(_file) != 0 && _writeErrno == 0) {
        _writeErrno = errno != 0 ? errno : EIO;
    }
    _file = nullptr;
    if (_writeErrno != 0) {
        error = _path + ": the frame times could not all be written (" + std::strerror(_writeErrno) + ")";
        return false;
    }
    return true;
}

void FrameTimeLog::note(const std::string& text) {
    if (_file) {
        std::fprintf(_file, "# %s\n", text.c_str());
        check();
    }
}

void FrameTimeLog::record(double beganSeconds, double updateMs, double drawMs, double presentMs, bool drawn) {
    if (!_file) {
        return;
    }
    std::fprintf(_file, "%.6f %.3f %.3f %.3f %d\n", beganSeconds, updateMs, drawMs, presentMs, drawn ? 1 : 0);
    check();
}

} // namespace engine
