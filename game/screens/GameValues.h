#pragma once

// The game's class-wide values (the level chosen, the layers alive, the map's boosters, the open
// shops, the last purchase, the menu's flags, the lesson flag, the score, and the copy of the
// progress, which is read again from the store set at its next use), all reset to how a fresh
// process starts. Used by every test fixture and by the tools between the games they play in one
// process. It sits in screens/, the top room, because it reaches the values of every room. The host's
// own switches (music, the exit confirmation, a fixed random seed) are reset too: set them again
// after the reset, before the launch.
class GameValues {
public:
    static void reset();
};
