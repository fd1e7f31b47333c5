// A player's progress written as fast as the game can: the child process of the save-store fault
// tests. Usage: progress_writer <save file> <changes> <first level> <level step> [pause in µs]
// Each change adds one apple, opens one level and sets its best score through GameData; once the
// calls have returned (the change is committed), the change's number is printed on its own line,
// so a parent that kills this process knows which changes were reported as written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/KeyValueStore.h"
#include "game/data/GameData.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s <save file> <changes> <first level> <level step> [pause in µs]\n",
                     argv[0]);
        return 2;
    }
    engine::KeyValueStore::getInstance().setPath(argv[1]);
    const long changes = std::strtol(argv[2], nullptr, 10);
    const int first = std::atoi(argv[3]);
    const int step = std::atoi(argv[4]);
    // A pause after each change: a player's changes come seconds apart, and a writer that never
    // pauses only measures how the lock is shared out, not whether changes are kept.
    const long pause = argc == 6 ? std::strtol(argv[5], nullptr, 10) : 0;
    GameData* data = GameData::getInstance();
    for (long i = 0; i < changes; ++i) {
        const int level = static_cast<int>((first + i * step) % GameData::LEVEL_NUM);
        data->saveAppleNum(1);
        data->saveLevelOpen(level);
        data->saveLevelMaxScore(level, static_cast<int>(i + 1));
        std::printf("%ld\n", i + 1);
        std::fflush(stdout);
        if (pause > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
        }
    }
    return 0;
}
