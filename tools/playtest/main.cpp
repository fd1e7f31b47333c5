// orchard-playtest: plays levels of the real game with the bot, headless, and checks the board.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/playtest/PlaytestOptions.h"
#include "tools/playtest/PlaytestWorkers.h"

int main(int argc, char** argv) {
    PlaytestOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "orchard-playtest: %s\n%s", error.c_str(), PlaytestOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(PlaytestOptions::usage(), stdout);
        return 0;
    }

    std::vector<playtest::GameSpec> games;
    for (int level : options.levels) {
        for (std::int64_t seed : options.seeds) {
            games.push_back(playtest::GameSpec{level, seed});
        }
    }
    int status = 0;
    const bool ran =
        playtest::PlaytestWorkers::run(games, options.jobs, options.moves, options.quiet,
                                       [&status](std::size_t, const playtest::GameResult& result) {
                                           std::fwrite(result.out.data(), 1, result.out.size(), stdout);
                                           std::fflush(stdout);
                                           std::fwrite(result.err.data(), 1, result.err.size(), stderr);
                                           if (result.status != 0) {
                                               status = 1;
                                           }
                                       });
    return ran ? status : 1;
}
