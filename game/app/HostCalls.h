#pragma once

// The game's side of the host bridge: the one call into the host, and the two functions the host may
// call at any time (they only store a flag each).
class HostCalls {
public:
    // Asks the host to quit ("callGameExit" on HostActivity); skipped when the host has no such method.
    static void callGameExit();
    // Makes setSoundOn and setShowFrame callable by name through the engine's host bridge.
    static void registerExports();
};

extern "C" {
// Stores flag != 0 as the music switch; music already playing or paused is not changed.
void setSoundOn(int flag);
// Stores flag != 0: whether the back key on the main menu opens the game's own exit confirmation.
void setShowFrame(int flag);
}
