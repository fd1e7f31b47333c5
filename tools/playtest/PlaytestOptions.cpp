#include "tools/playtest/PlaytestOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {
bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) {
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
} // namespace

const char* PlaytestOptions::usage() {
    return "usage: orchard-playtest --level N [--seed S] [--moves M] [--take-offer K] [--props N]\n"
           "                        [--lessons] [--quiet]\n"
           "  --level N   the level to play, 1 to 75\n"
           "  --seed S    seeds the random pieces and the bot's choices (0 to 2^40, default 1)\n"
           "  --moves M   play at most M standing swaps, 1 to 200 (default 200); fewer when the\n"
           "              level's moves run out\n"
           "  --take-offer K  take up to K offers of five more moves before declining (default 0)\n"
           "  --props N   own N of each of the five props before play (0 to 99, default 0); the\n"
           "              bot uses one before a swap whenever it owns any\n"
           "  --lessons   show the lessons of levels 1 to 6 as on a fresh save; the bot plays them\n"
           "  --quiet     print only the summary line\n"
           "The level is played to its end; the summary line ends with \"won\" (score, stars, bonus\n"
           "waves) or \"lost\".\n"
           "Exit status: 0 when the level ended with every invariant held, 1 when one broke, the board\n"
           "was stuck with moves left or stayed busy for more than 10 s, 2 for bad options.\n";
}

bool PlaytestOptions::parse(int argc, char** argv, std::string& error) {
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (arg == "--lessons") {
            lessons = true;
            continue;
        }
        if (arg != "--level" && arg != "--seed" && arg != "--moves" && arg != "--take-offer" &&
            arg != "--props") {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        const std::string text = argv[++i];
        long long value = 0;
        if (arg == "--level") {
            if (!parseInt(text, 1, 75, value)) {
                error = "option --level takes a level from 1 to 75, not '" + text + "'";
                return false;
            }
            level = static_cast<int>(value);
            haveLevel = true;
        } else if (arg == "--seed") {
            if (!parseInt(text, 0, 1LL << 40, value)) {
                error = "option --seed takes a whole number from 0 to 2^40, not '" + text + "'";
                return false;
            }
            seed = value;
        } else if (arg == "--take-offer") {
            if (!parseInt(text, 0, 20, value)) {
                error = "option --take-offer takes a number of offers from 0 to 20, not '" + text + "'";
                return false;
            }
            takeOffer = static_cast<int>(value);
        } else if (arg == "--props") {
            if (!parseInt(text, 0, 99, value)) {
                error = "option --props takes a number of each prop from 0 to 99, not '" + text + "'";
                return false;
            }
            props = static_cast<int>(value);
        } else {
            if (!parseInt(text, 1, 200, value)) {
                error = "option --moves takes a number of swaps from 1 to 200, not '" + text + "'";
                return false;
            }
            moves = static_cast<int>(value);
        }
    }
    if (!haveLevel && !help) {
        error = "option --level is required";
        return false;
    }
    return true;
}
