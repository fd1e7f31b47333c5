// orchard-playtest: plays levels of the real game with the bot, headless, and checks the board.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/base/WallClock.h"
#include "game/data/Campaign.h"
#include "game/data/GameData.h"
#include "tools/playtest/CampaignBot.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/PlaytestOptions.h"
#include "tools/playtest/PlaytestSession.h"
#include "tools/playtest/PlaytestWorkers.h"
#include "tools/playtest/ReportPlot.h"

namespace {

// orchard-playtest --campaign --save FILE --levels K [--seed S] [--lives L] [--diamonds D]: K levels
// won from the menu on, the progress kept in FILE, so that a second run goes on from the first.
// --lives and --diamonds set those stocks in FILE before the menu opens (0 to 999 each).
int runCampaign(int argc, char** argv) {
    std::string save;
    long long levels = 0;
    long long seed = 1;
    long long lives = -1;
    long long diamonds = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--campaign") {
            continue;
        }
        if ((arg == "--save" || arg == "--levels" || arg == "--seed" || arg == "--lives" ||
             arg == "--diamonds") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            char* end = nullptr;
            const long long number = std::strtoll(value.c_str(), &end, 10);
            const bool whole = !value.empty() && end && *end == '\0';
            if (arg == "--save") {
                save = value;
            } else if (arg == "--levels" && whole && number >= 1 && number <= LEVEL_COUNT) {
                levels = number;
            } else if (arg == "--seed" && whole && number >= 0) {
                seed = number;
            } else if (arg == "--lives" && whole && number >= 0 && number <= 999) {
                lives = number;
            } else if (arg == "--diamonds" && whole && number >= 0 && number <= 999) {
                diamonds = number;
            } else {
                std::fprintf(stderr, "orchard-playtest: option %s does not take '%s'\n", arg.c_str(),
                             value.c_str());
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "orchard-playtest: unknown campaign option '%s'\n", arg.c_str());
        return 2;
    }
    if (save.empty() || levels == 0) {
        std::fprintf(stderr, "orchard-playtest: --campaign needs --save FILE and --levels K (1 to 75)\n");
        return 2;
    }
    playtest::PlaytestSession session;
    std::string error;
    if (!session.openMenu(save, seed, error)) {
        std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
        return 1;
    }
    GameData* data = GameData::getInstance();
    if (lives >= 0) {
        data->setLifeNum(static_cast<int>(lives));
        data->saveLifeTime(static_cast<long>(engine::WallClock::now())); // the next life is 10 minutes off
    }
    if (diamonds >= 0) {
        data->saveZuanShiNum(static_cast<int>(diamonds) - data->getZuanShiNum());
    }
    playtest::CampaignBot campaign(session, static_cast<std::uint64_t>(seed), static_cast<int>(levels));
    while (session.frame() && campaign.afterFrame()) {
    }
    if (campaign.failed()) {
        std::fprintf(stderr, "orchard-playtest: campaign, frame %llu: %s\n",
                     static_cast<unsigned long long>(session.frames()), campaign.failure().c_str());
        return 1;
    }
    std::printf("campaign: %d levels won in %.1f s of game time, %d lives bought\n", campaign.levelsWon(),
                session.gameSeconds(), campaign.livesBought());
    return campaign.levelsWon() >= levels ? 0 : 1;
}

// orchard-playtest --report DIR: every game quiet, the outcomes gathered into the difficulty report.
int runReport(const PlaytestOptions& options, const std::vector<playtest::GameSpec>& games,
              playtest::GameSettings settings) {
    if (::mkdir(options.report.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "orchard-playtest: cannot make the report folder %s: %s\n",
                     options.report.c_str(), std::strerror(errno));
        return 1;
    }
    settings.quiet = true;
    playtest::DifficultyReport report;
    int status = 0;
    const bool ran = playtest::PlaytestWorkers::run(
        games, options.jobs, settings, [&](std::size_t, const playtest::GameResult& result) {
            std::fwrite(result.err.data(), 1, result.err.size(), stderr);
            if (result.status != 0) {
                status = 1;
            }
            report.add(result.outcome);
        });
    std::string error;
    const std::string folder = options.report + "/";
    if (!report.writeLevels(folder + "levels.csv", error) ||
        !report.writeGames(folder + "games.csv", error) ||
        !playtest::ReportPlot::write(report.figures(), folder + "difficulty.png", error)) {
        std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu games on %zu levels at skill %d\n", games.size(), options.levels.size(), settings.skill);
    std::fputs(report.summary().c_str(), stdout);
    if (!report.brokenRules().empty()) {
        status = 1;
    }
    return ran ? status : 1;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--campaign") {
            return runCampaign(argc, argv);
        }
    }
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
    playtest::GameSettings settings;
    settings.moves = options.moves;
    settings.quiet = options.quiet;
    settings.takeOffer = options.takeOffer;
    settings.props = options.props;
    settings.lessons = options.lessons;
    settings.skill = options.skill;
    if (!options.report.empty()) {
        return runReport(options, games, settings);
    }
    int status = 0;
    const bool ran = playtest::PlaytestWorkers::run(
        games, options.jobs, settings, [&status](std::size_t, const playtest::GameResult& result) {
            std::fwrite(result.out.data(), 1, result.out.size(), stdout);
            std::fflush(stdout);
            std::fwrite(result.err.data(), 1, result.err.size(), stderr);
            if (result.status != 0) {
                status = 1;
            }
        });
    return ran ? status : 1;
}
