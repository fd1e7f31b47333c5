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
    std::fputs("# began_s update_ms draw_ms present_ms drawn\n", _file);
    std::fflush(_file);
    return true;
}

void FrameTimeLog::note(const std::string& text) {
    if (_file) {
        std::fprintf(_file, "# %s\n", text.c_str());
        std::fflush(_file);
    }
}

void FrameTimeLog::record(double beganSeconds, double updateMs, double drawMs, double presentMs, bool drawn) {
    if (!_file) {
        return;
    }
    std::fprintf(_file, "%.6f %.3f %.3f %.3f %d\n", beganSeconds, updateMs, drawMs, presentMs, drawn ? 1 : 0);
    std::fflush(_file);
}

} // namespace engine
