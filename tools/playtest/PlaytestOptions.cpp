#include "tools/playtest/PlaytestOptions.h"
#include "game/data/Campaign.h"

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

// "A", "A-B" or a comma-separated list of those, each from low to high, in the order given.
bool parseList(const std::string& text, long long low, long long high, std::vector<long long>& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = part.find('-', 1);
        long long first = 0;
        long long last = 0;
        if (dash == std::string::npos) {
            if (!parseInt(part, low, high, first)) {
                return false;
            }
            last = first;
        } else if (!parseInt(part.substr(0, dash), low, high, first) ||
                   !parseInt(part.substr(dash + 1), low, high, last) || last < first ||
                   last - first >= 1000000) {
            return false;
        }
        for (long long value = first; value <= last; ++value) {
            out.push_back(value);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return !out.empty();
}
} // namespace

const char* PlaytestOptions::usage() {
    return "usage: orchard-playtest --level N | --levels LIST [--seed S | --seeds LIST] [--moves M]\n"
           "                        [--jobs N] [--take-offer K] [--props N] [--lessons] [--quiet]\n"
           "                        [--skill P] [--report DIR]\n"
           "       orchard-playtest --campaign --save FILE --levels K [--seed S]\n"
           "  --level N      the level to play, 1 to 75\n"
           "  --levels LIST  the levels to play, such as 1-75 or 3,10-12, in one start-up\n"
           "  --seed S       seeds the random pieces and the bot's choices (0 to 2^40, default 1)\n"
           "  --seeds LIST   every level is played once with each of these seeds, such as 1-20\n"
           "  --moves M      play at most M standing swaps, 1 to 200 (default 200); fewer when the\n"
           "                 level's moves run out\n"
           "  --jobs N       share the games out over N worker processes (default 1); the output\n"
           "                 is the same, in the same order, whatever N\n"
           "  --take-offer K take up to K offers of five more moves before declining (default 0)\n"
           "  --props N      own N of each of the five props before play (0 to 99, default 0); the\n"
           "                 bot uses one before a swap whenever it owns any\n"
           "  --lessons      show the lessons of levels 1 to 6 as on a fresh save; the bot plays them\n"
           "  --quiet        print only the summary line of each game\n"
           "  --skill P      the bot's strength: on P percent of its swaps (0 to 100, default 100) it\n"
           "                 plays one of those that serve the goals best, on the rest any swap that\n"
           "                 makes a line\n"
           "  --report DIR   write the difficulty report into DIR: levels.csv (per level the win rate,\n"
           "                 moves left and score on a win, stars, game time, goals met least often),\n"
           "                 games.csv (one row per game) and difficulty.png (the win rate per level);\n"
           "                 print a summary per chapter, and exit with 1 when the levels break a rule\n"
           "                 of the difficulty curve\n"
           "  --campaign     play from the menu on, through the map and the end screens, until K levels\n"
           "                 are won, keeping the progress in FILE (a second run goes on from it)\n"
           "Each level is played to its end; its summary line ends with \"won\" (score, stars, bonus\n"
           "waves) or \"lost\". Games are played level by level, each level with every seed, and print\n"
           "what separate runs print, one after the other.\n"
           "Exit status: 0 when every game ended with every invariant held, 1 when one broke, a board\n"
           "was stuck with moves left or stayed busy for 10 s without a match pass, 2 for bad options.\n";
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
        if (arg != "--level" && arg != "--levels" && arg != "--seed" && arg != "--seeds" &&
            arg != "--moves" && arg != "--jobs" && arg != "--take-offer" && arg != "--props" &&
            arg != "--skill" && arg != "--report") {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        const std::string text = argv[++i];
        long long value = 0;
        std::vector<long long> list;
        if (arg == "--level" || arg == "--levels") {
            const bool one = arg == "--level";
            if (one ? !parseInt(text, 1, LEVEL_COUNT, value) : !parseList(text, 1, LEVEL_COUNT, list)) {
                error = one ? "option --level takes a level from 1 to 75, not '" + text + "'"
                            : "option --levels takes levels from 1 to 75 such as 1-75 or 3,10-12, not '" +
                                  text + "'";
                return false;
            }
            if (one) {
                list = {value};
            }
            levels.assign(list.begin(), list.end());
            haveLevel = true;
        } else if (arg == "--seed" || arg == "--seeds") {
            const bool one = arg == "--seed";
            if (one ? !parseInt(text, 0, 1LL << 40, value) : !parseList(text, 0, 1LL << 40, list)) {
                error = one ? "option --seed takes a whole number from 0 to 2^40, not '" + text + "'"
                            : "option --seeds takes whole numbers from 0 to 2^40 such as 1-20, not '" + text +
                                  "'";
                return false;
            }
            if (one) {
                list = {value};
            }
            seeds.assign(list.begin(), list.end());
        } else if (arg == "--report") {
            if (text.empty()) {
                error = "option --report takes a folder";
                return false;
            }
            report = text;
        } else if (arg == "--skill") {
            if (!parseInt(text, 0, 100, value)) {
                error = "option --skill takes a percent from 0 to 100, not '" + text + "'";
                return false;
            }
            skill = static_cast<int>(value);
        } else if (arg == "--jobs") {
            if (!parseInt(text, 1, 256, value)) {
                error = "option --jobs takes a number of worker processes from 1 to 256, not '" + text + "'";
                return false;
            }
            jobs = static_cast<int>(value);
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
        error = "option --level or --levels is required";
        return false;
    }
    return true;
}
