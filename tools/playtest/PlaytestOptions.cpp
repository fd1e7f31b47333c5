/*
 * Turns the command line of orchard-playtest into a PlaytestOptions, and writes its help, with
 * CLI11. A single function defines the options on an app, and both usage() and parse() call it. An
 * option with a range or a list has a check that refuses bad text with its own message, and a
 * callback that reads the same text again and stores the value. The callbacks run after the
 * checks, so they do not look at whether their own reading succeeded.
 */
#include "tools/playtest/PlaytestOptions.h"

#include "game/data/Campaign.h"
#include "tools/cli/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {
bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    return cli::wholeNumber(text, low, high, out);
}

// "A", "A-B" or a comma-separated list of those, each from low to high, in the order given.
bool parseList(const std::string& text, long long low, long long high, std::vector<long long>& out) {
    // Clearing first means the result never mixes with an earlier list; a list that fails midway
    // leaves the values read up to there, so out counts only when the return is true.
    out.clear();
    std::size_t start = 0;
    // The test is <= so that a comma at the very end still yields a last, empty part: "3," hands
    // "3" and then "" to parseInt instead of dropping the second. An empty text likewise gives one
    // empty part.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The search starts at the second character, so a leading minus stays with its number:
        // "-5" is read as the single value -5 and held against low, while "10-12" splits at index
        // 2 into 10 and 12.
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
            // Refused are an end that does not parse or is out of range, a range that runs
            // backwards such as 12-10, and one of more than a million values. Seeds go up to 2^40,
            // so without that limit a short text could fill the memory. The limit holds for each
            // range, not for the list as a whole.
            return false;
        }
        // Both ends are included and repeats are kept: "3,10-12" gives 3, 10, 11, 12, and "3,3"
        // gives 3 twice.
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

// Every option of orchard-playtest, defined once: the parse and the help both come from here.
void define(CLI::App& app, PlaytestOptions& o, bool& haveLevel) {
    // The upper level in the help and the messages comes from the campaign's own count, the same
    // one the checks use, so text and check cannot drift apart.
    const std::string levels = std::to_string(LEVEL_COUNT);
    cli::describe(
        app,
        "Plays levels of the real game with the bot, headless, and checks the board.\n"
        "usage: orchard-playtest --level N | --levels LIST [options]\n"
        "       orchard-playtest --campaign --save FILE --levels K [--seed S] [--lives L] [--diamonds D]\n"
        "       orchard-playtest --contact-sheet FILE.png (every level's board on one picture)",
        "Each level is played to its end; its summary line ends with \"won\" (score, stars, bonus\n"
        "waves) or \"lost\". Games are played level by level, each level with every seed, and print\n"
        "what separate runs print, one after the other.\n"
        "--campaign plays from the menu on, through the map and the end screens, until K levels are\n"
        "won, keeping the progress in FILE (a second run goes on from it); --lives and --diamonds set\n"
        "those stocks in FILE first (0 to 999 each).\n"
        "Exit status: 0 when every game ended with every invariant held, 1 when one broke, a board\n"
        "was stuck with moves left or stayed busy for 10 s without a match pass, 2 for bad options.");
    // Makes a yes-or-no test out of parseList. The bounds are copied, but the vector is held by
    // reference, so it has to live as long as the app that runs the test.
    auto list = [](long long low, long long high, std::vector<long long>& out) {
        return [low, high, &out](const std::string& text) { return parseList(text, low, high, out); };
    };
    // Takes the values the checks parse, which nobody reads; the callbacks parse into vectors of
    // their own. It is static because the checks run after define() has returned, when an ordinary
    // local would be gone. The list options can share it since parseList clears it each time.
    static std::vector<long long> scratch;
    app.add_option_function<std::string>(
           "--level",
           [&o, &haveLevel](const std::string& text) {
               long long value = 0;
               parseInt(text, 1, LEVEL_COUNT, value);
               // Replaces the whole list, as --levels does, rather than adding to it.
               o.levels = {static_cast<int>(value)};
               haveLevel = true;
           },
           "the level to play, 1 to " + levels)
        ->type_name("N")
        ->check(cli::whole(1, LEVEL_COUNT, "option --level takes a level from 1 to " + levels));
    app.add_option_function<std::string>(
           "--levels",
           [&o, &haveLevel](const std::string& text) {
               std::vector<long long> values;
               parseList(text, 1, LEVEL_COUNT, values);
               // The narrowing to int loses nothing, as the check has held every value to at most
               // LEVEL_COUNT.
               o.levels.assign(values.begin(), values.end());
               haveLevel = true;
           },
           "the levels to play, such as 1-" + levels + " or 3,10-12, in one start-up")
        ->type_name("LIST")
        ->check(cli::accepted(list(1, LEVEL_COUNT, scratch), "option --levels takes levels from 1 to " +
                                                                 levels + " such as 1-" + levels +
                                                                 " or 3,10-12"));
    app.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& text) {
               long long value = 0;
               parseInt(text, 0, 1LL << 40, value);
               o.seeds = {value};
               o.seedsText = text;
           },
           "seeds the random pieces and the bot's choices (0 to 2^40, default 1)")
        ->type_name("S")
        ->check(cli::whole(0, 1LL << 40, "option --seed takes a whole number from 0 to 2^40"));
    app.add_option_function<std::string>(
           "--seeds",
           [&o](const std::string& text) {
               std::vector<long long> values;
               parseList(text, 0, 1LL << 40, values);
               o.seeds.assign(values.begin(), values.end());
               // The text is kept as typed beside the values: for "1-20" the vector holds twenty
               // seeds and the text stays "1-20".
               o.seedsText = text;
           },
           "every level is played once with each of these seeds, such as 1-20")
        ->type_name("LIST")
        ->check(cli::accepted(list(0, 1LL << 40, scratch),
                              "option --seeds takes whole numbers from 0 to 2^40 such as 1-20"));
    // Defines an option that fills one int field. The same low and high serve the check and the
    // callback, and they must fit an int for the cast to keep the value. The field is held by
    // reference and written only when the option is given, so otherwise its default stands.
    auto number = [&app](const char* name, int& out, int low, int high, const std::string& help,
                         const std::string& message) {
        app.add_option_function<std::string>(
               name,
               [&out, low, high](const std::string& text) {
                   long long value = 0;
                   parseInt(text, low, high, value);
                   out = static_cast<int>(value);
               },
               help)
            ->type_name("N")
            ->check(cli::whole(low, high, message));
    };
    number("--moves", o.moves, 1, 200,
           "play at most M standing swaps, 1 to 200 (default 200); fewer when the level's moves run out",
           "option --moves takes a number of swaps from 1 to 200");
    number("--jobs", o.jobs, 1, 256,
           "share the games out over N worker processes (default 1); the output is the same, in the same "
           "order, whatever N",
           "option --jobs takes a number of worker processes from 1 to 256");
    number("--take-offer", o.takeOffer, 0, 20,
           "take up to K offers of five more moves before declining (default 0)",
           "option --take-offer takes a number of offers from 0 to 20");
    number("--props", o.props, 0, 99,
           "own N of each of the five props before play (0 to 99, default 0); the bot uses one before a "
           "swap whenever it owns any",
           "option --props takes a number of each prop from 0 to 99");
    app.add_flag("--lessons", o.lessons,
                 "show the lessons of levels 1 to 6 as on a fresh save; the bot plays them");
    app.add_flag("--quiet", o.quiet, "print only the summary line of each game");
    // Not made with number(), because it also has to set skillGiven: that tells an explicit
    // "--skill 100" from the default of 100, which the value alone cannot.
    app.add_option_function<std::string>(
           "--skill",
           [&o](const std::string& text) {
               long long value = 0;
               parseInt(text, 0, 100, value);
               o.skill = static_cast<int>(value);
               o.skillGiven = true;
           },
           "the bot's strength: on P percent of its swaps (0 to 100, default 100) it plays one of those "
           "that serve the goals best, on the rest any swap that makes a line")
        ->type_name("P")
        ->check(cli::whole(0, 100, "option --skill takes a percent from 0 to 100"));
    // Stored straight into the field. The check refuses an empty folder name, so an empty report
    // means that the option was not given.
    app.add_option("--report", o.report,
                   "write the difficulty report into DIR: levels.csv (per level the win rate, moves left "
                   "and score on a win, stars, game time, goals met least often), games.csv (one row per "
                   "game) and difficulty.png (the win rate per level); print a summary per chapter, and "
                   "exit with 1 when the levels break a rule of the difficulty curve. Without --skill it "
                   "plays at full "
                   "skill and at skill 60 (the casual player), the second into DIR/seeds-LIST-skill-60")
        ->type_name("DIR")
        ->check(cli::nonEmpty("option --report takes a folder"));
    // Unlike seeds, which starts out holding 1, this list stays empty until the option is given.
    app.add_option_function<std::string>(
           "--check-seeds",
           [&o](const std::string& text) {
               std::vector<long long> values;
               parseList(text, 0, 1LL << 40, values);
               o.checkSeeds.assign(values.begin(), values.end());
               o.checkSeedsText = text;
           },
           "with --report: play these seeds as well, a set the levels were not tuned on, into "
           "DIR/seeds-LIST-skill-P; every set keeps the rules")
        ->type_name("LIST")
        ->check(cli::accepted(list(0, 1LL << 40, scratch),
                              "option --check-seeds takes whole numbers from 0 to 2^40 such as 201-400"));
    app.add_flag("--campaign", "play from the menu on until K levels are won (see below)");
}
} // namespace

std::string PlaytestOptions::usage() {
    CLI::App app("", "orchard-playtest");
    // define() binds its callbacks to an options object and a flag, so the help needs throwaway
    // ones; nothing is parsed here, and they stay untouched.
    PlaytestOptions unused;
    bool haveLevel = false;
    define(app, unused, haveLevel);
    return app.help();
}

bool PlaytestOptions::parse(int argc, char** argv, std::string& error) {
    CLI::App app("", "orchard-playtest");
    bool haveLevel = false;
    // Binds the options to this object, so fields fill in while cli::parse runs. A false return
    // does not undo them: "--seed 5" alone fails for want of a level with seeds already set to 5.
    define(app, *this, haveLevel);
    switch (cli::parse(app, argc, argv, error)) {
    case cli::Parsed::Help:
        // Returns before the level test, so that asking for help needs no level. A caller has to
        // look at help first, since levels may be empty.
        help = true;
        return true;
    case cli::Parsed::Bad:
        return false;
    case cli::Parsed::Ok:
        break;
    }
    // Tested by hand because either of two options meets the requirement.
    if (!haveLevel) {
        error = "option --level or --levels is required";
        return false;
    }
    return true;
}
