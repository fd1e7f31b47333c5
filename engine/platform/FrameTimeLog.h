#pragma once

#include <cstdio>
#include <string>

namespace engine {

// Per-frame timings of the real-time loop, one line a frame, for measuring the game as a player runs
// it: when the frame began (seconds on the monotonic clock, the same clock a measuring script reads),
// the update, draw and present times in milliseconds, and whether the frame was drawn (1) or skipped
// as unchanged (0). Lines are flushed as written, so a script can read the file while the game runs.
class FrameTimeLog {
public:
    FrameTimeLog() = default;
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    // Creates or truncates path and writes the column header; false, with a message naming the file,
    // when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // A comment line ("# text") for what the frames were measured with.
    void note(const std::string& text);
    void record(double beganSeconds, double updateMs, double drawMs, double presentMs, bool drawn);
    // Closes the file; false, with a message naming the file and the reason, when any line could not
    // be written (a full disk), so that a run whose timings are incomplete never passes as measured.
    bool close(std::string& error);

private:
    // Flushes, and keeps the reason of the first write that failed.
    void check();

    std::FILE* _file = nullptr;
    std::string _path;
    int _writeErrno = 0; // the first failed write's reason, 0 while every line went out
};

} // namespace engine
