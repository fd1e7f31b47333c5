#include "host/HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
bool parseWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool parseInt(const std::string& text, int low, int high, int& out) {
    long long value = 0;
    if (!parseWhole(text, low, high, value)) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// srand48 keeps the low 32 bits of its seed, so every seed of this range draws differently.
constexpr long long SEED_MAX = 4'294'967'295LL;
// The last second of the year 9999.
constexpr long long CLOCK_MAX = 253'402'300'799LL;
} // namespace

const char* HostOptions::usage() {
    return "usage: orchard [options]\n"
           "  --no-music         start with the music switched off\n"
           "  --no-hint, --hint  switch off (or on again) the hint that shows a swap on a board left\n"
           "                     alone for 5 s; the choice is kept with the progress\n"
           "  --system-exit      the back key on the main menu quits at once (no exit dialog)\n"
           "  --save FILE        keep the player's progress in FILE (its folder must exist)\n"
           "  --headless         run with no display for --frames frames, then stop\n"
           "  --frames N         frames to run headless (default 60, at 1/60 s each)\n"
           "  --screenshot FILE  write the last headless frame to FILE as PNG\n"
           "  --level N          start straight into level N (1 to 75), for development\n"
           "  --seed S           seed every random draw of the run from S (0 to 4294967295), not the clock\n"
           "  --clock T          start the wall clock at T seconds since 1970; it advances 1 s every 60 "
           "frames\n"
           "  --record FILE      (window) write every touch and key to FILE with its frame number;\n"
           "                     F12 also writes a screenshot and records it\n"
           "  --replay FILE      (headless) play FILE's touches, keys and shots frame by frame, until\n"
           "                     its last frame or --frames, whichever is later; without --save, on a\n"
           "                     fresh progress store that is thrown away afterwards\n"
           "  --frame-times FILE write each frame's update, draw and present times to FILE\n"
           "  --renderer NAME    draw with SDL's renderer NAME (software, opengl, ...) instead of the\n"
           "                     one the game picks: accelerated where there is a graphics device,\n"
           "                     software where GL would run on the processor\n"
           "  --help             show this list\n"
           "\n"
           "The progress is kept in $XDG_DATA_HOME/orchard-cascade/progress.sqlite, or\n"
           "~/.local/share/orchard-cascade/progress.sqlite when XDG_DATA_HOME is unset, unless --save\n"
           "names another file. When no such place can be written, the game says so and plays on with\n"
           "the progress kept until it closes.\n";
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
        } else if (arg == "--no-hint" || arg == "--hint") {
            hint = arg == "--hint" ? 1 : 0;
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
                error =
                    "option --frames takes a whole number of frames from 1 to 10000000, not '" + text + "'";
                return false;
            }
            framesGiven = true;
        } else if (arg == "--seed" || arg == "--clock") {
            if (!value(text)) {
                return false;
            }
            const bool isSeed = arg == "--seed";
            long long number = 0;
            if (!parseWhole(text, 0, isSeed ? SEED_MAX : CLOCK_MAX, number)) {
                error = isSeed ? "option --seed takes a whole number from 0 to 4294967295, not '" + text + "'"
                               : "option --clock takes whole seconds since 1970 (0 to 253402300799), not '" +
                                     text + "'";
                return false;
            }
            (isSeed ? hasSeed : hasClock) = true;
            (isSeed ? seed : clock) = number;
        } else if (arg == "--record" || arg == "--replay") {
            std::string& file = arg == "--record" ? recordFile : replayFile;
            if (!value(file)) {
                return false;
            }
            if (file.empty()) {
                error = "option " + arg + " needs a file name";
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
    if (!recordFile.empty() && headless) {
        error = "option --record records the window's input: leave out --headless";
        return false;
    }
    if (!replayFile.empty() && !headless) {
        error = "option --replay needs --headless";
        return false;
    }
    if (!frameTimes.empty() && headless) {
        error = "option --frame-times times the window's frames: leave out --headless";
        return false;
    }
    return true;
}

std::string HostOptions::checkSaveFolder(const std::string& saveFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(saveFile).parent_path();
    std::error_code error;
    if (saveFile.empty() || folder.empty() || fs::is_directory(folder, error)) {
        return "";
    }
    return "option --save: the folder " + folder.string() + " of " + saveFile +
           " does not exist (the game makes no folder for a file named by hand)";
}

std::string HostOptions::checkRenderer(const std::string& name, const std::vector<std::string>& available) {
    if (name.empty() || std::find(available.begin(), available.end(), name) != available.end()) {
        return "";
    }
    std::string list;
    for (const std::string& known : available) {
        list += (list.empty() ? "" : ", ") + known;
    }
    return "option --renderer: no renderer '" + name + "' here; SDL has " + (list.empty() ? "none" : list);
}
