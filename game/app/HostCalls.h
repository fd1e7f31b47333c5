#pragma once

#include <cstdint>
#include <string>

// The levels a host may open, 1..LEVEL_COUNT.
#include "game/data/Campaign.h"

// The game's side of the host bridge: the one call into the host, and the two functions the host may
// call at any time (they only store a flag each).
class HostCalls {
public:
    // Asks the host to quit ("callGameExit" on HostActivity); skipped when the host has no such method.
    static void callGameExit();
    // Makes setSoundOn and setShowFrame callable by name through the engine's host bridge.
    static void registerExports();

    // What a desktop host chooses before the launch. The host opens the game through app/ alone.
    // The progress is kept in file, or in the game's own folder under the user's data folder when
    // file is empty; nothing is read yet.
    static void openProgress(const std::string& file);
    // Keeps the player's choice whether a hint shows after five seconds without a move.
    static void chooseHint(bool on);
    // A window's host, before it opens the window: the first screen's pictures start decoding beside
    // the window's opening (the asset folder is set then, as the launch sets it).
    static void decodeFirstScreenAhead();
    // Every draw of the game's random generator follows from seed, for a recorded or replayed run.
    static void fixRandomSeed(std::int64_t seed);
};

extern "C" {
// Stores flag != 0 as the music switch; music already playing or paused is not changed.
void setSoundOn(int flag);
// Stores flag != 0: whether the back key on the main menu opens the game's own exit confirmation.
void setShowFrame(int flag);
}
