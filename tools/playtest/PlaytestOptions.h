#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line of orchard-playtest.
struct PlaytestOptions {
    // --level N / --levels LIST: the levels to play, 1..75 as players count (required)
    std::vector<int> levels;
    // --seed S / --seeds LIST: each seeds srand48 and the wall clock the game reseeds from
    std::vector<std::int64_t> seeds{1};
    int moves = 200;      // --moves M: at most this many standing swaps, 1..200
    int jobs = 1;         // --jobs N: worker processes sharing the games, 1..256
    int takeOffer = 0;    // --take-offer K: take up to K offers of five more moves, 0..20
    int props = 0;        // --props N: N of each prop owned before play, 0..99
    bool lessons = false; // --lessons: the lessons show as on a fresh save, and the bot plays them
    bool quiet = false;   // --quiet: only the summary line of each game
    int skill = 100;      // --skill P: the bot's strength, 0..100 (PlaytestBot::kDefaultSkill)
    bool skillGiven = false;
    std::string report; // --report DIR: the difficulty report's files go into DIR
    // --check-seeds LIST: the report plays these seeds too, as a second set the levels were not tuned on
    std::vector<std::int64_t> checkSeeds;
    std::string seedsText = "1", checkSeedsText;
    bool help = false;

    // The help, written from the same definitions as the parse.
    static std::string usage();
    // Reads argv; false with a message in error for an unknown option, a bad value or no level.
    bool parse(int argc, char** argv, std::string& error);
};
