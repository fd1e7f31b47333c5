#pragma once

#include <cstdint>
#include <string>

// The command line of orchard-playtest.
struct PlaytestOptions {
    int level = 0;         // --level N: the level to play, 1..75 as players count (required)
    std::int64_t seed = 1; // --seed S: seeds srand48 and the wall clock the game reseeds from
    int moves = 200;       // --moves M: at most this many standing swaps, 1..200
    int takeOffer = 0;     // --take-offer K: take up to K offers of five more moves, 0..20
    int props = 0;         // --props N: N of each prop owned before play, 0..99
    bool lessons = false;  // --lessons: the lessons show as on a fresh save, and the bot plays them
    bool quiet = false;    // --quiet: only the summary line
    bool help = false;

    static const char* usage();
    // Reads argv; false with a message in error for an unknown option, a bad value or no --level.
    bool parse(int argc, char** argv, std::string& error);
};
