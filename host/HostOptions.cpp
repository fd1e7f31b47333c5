#include "host/HostOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {
bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}
} // namespace

const char* HostOptions::usage() {
    return "usage: orchard [options]\n"
           "  --no-music         start with the music switched off\n"
           "  --system-exit      the back key on the main menu quits at once (no exit dialog)\n"
           "  --save FILE        keep the player's progress in FILE\n"
           "  --headless         run with no display for --frames frames, then stop\n"
           "  --frames N         frames to run headless (default 60, at 1/60 s each)\n"
           "  --screenshot FILE  write the last headless frame to FILE as PNG\n"
           "  --level N          start straight into level N (1 to 75), for development\n"
           "  --frame-times FILE write each frame's update, draw and present times to FILE\n"
           "  --renderer NAME    draw with SDL's renderer NAME (software, opengl, ...) instead of the\n"
           "                     one the game picks: accelerated where there is a graphics device,\n"
           "                     software where GL would run on the processor\n"
           "  --help             show this list\n";
}

bool HostOptions::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--no-music") {
            noMusic = true;
        } else if (arg == "--system-exit") {
            systemExit = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--save") {
            if (!value(saveFile)) {
                return false;
            }
            if (saveFile.empty()) {
                error = "option --save needs a file name";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(screenshot)) {
                return false;
            }
            if (screenshot.empty()) {
                error = "option --screenshot needs a file name";
                return false;
            }
        } else if (arg == "--frame-times" || arg == "--renderer") {
            std::string& out = arg == "--renderer" ? renderer : frameTimes;
            if (!value(out)) {
                return false;
            }
            if (out.empty()) {
                error =
                    "option " + arg + (arg == "--renderer" ? " needs a renderer name" : " needs a file name");
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(text)) {
                return false;
            }
            if (!parseInt(text, 1, 10000000, frames)) {
                error = "option --frames takes a whole number of frames from 1, not '" + text + "'";
                return false;
            }
        } else if (arg == "--level") {
            if (!value(text)) {
                return false;
            }
            if (!parseInt(text, 1, 75, level)) {
                error = "option --level takes a level from 1 to 75, not '" + text + "'";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (!screenshot.empty() && !headless) {
        error = "option --screenshot needs --headless";
        return false;
    }
    return true;
}
