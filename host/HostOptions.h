#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the desktop host may decide, and what testing needs, from the command line.
struct HostOptions {
    bool noMusic = false;     // --no-music: the host switches music off before the launch
    int hint = -1;            // --hint 1 / --no-hint 0: stored as the player's setting; -1 = as stored
    bool systemExit = false;  // --system-exit: the back key on the menu quits without the game's dialog
    std::string saveFile;     // --save FILE: the progress store; empty = the user's data folder
    bool headless = false;    // --headless: no display; run --frames frames and stop
    int frames = 60;          // --frames N
    std::string screenshot;   // --screenshot FILE: the last frame as PNG (headless)
    int level = 0;            // --level N: start in level N (1..LEVEL_COUNT) instead of the menu; 0 = menu
    bool framesGiven = false; // --frames was on the command line (a replay runs at least that long)
    // --seed S: the draws the game seeds from the clock are seeded from S (srand48 takes S too)
    bool hasSeed = false;
    std::int64_t seed = 0;
    // --clock T: the wall clock starts at T seconds since 1970 and advances with the frames
    bool hasClock = false;
    std::int64_t clock = 0;
    std::string recordFile; // --record FILE: the window's touches and keys, as an input script
    std::string replayFile; // --replay FILE: an input script played headless, frame by frame
    std::string frameTimes; // --frame-times FILE: every window frame's update, draw and present times
    std::string renderer;   // --renderer NAME: "software", "opengl", ...; empty = the window's choice
    bool help = false;

    // The help, written from the same definitions as the parse.
    static std::string usage();
    // Checks of option values against the machine, each "" when the value is fine, else the message.
    // The folder a --save FILE goes in must be there: the game makes no folders for a file named by hand.
    static std::string checkSaveFolder(const std::string& saveFile);
    // A --renderer NAME must be one SDL has (available, in its order); the message lists them.
    static std::string checkRenderer(const std::string& name, const std::vector<std::string>& available);
    // Reads argv; false with a message in error for an unknown option or a bad value.
    bool parse(int argc, char** argv, std::string& error);
};
