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
#include "tools/cli/CommandLine.h"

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
    CLI::App app("", "orchard-playtest");
    cli::describe(app,
                  "orchard-playtest --campaign: K levels won from the menu on, the progress kept in FILE.");
    app.add_flag("--campaign", "play the campaign");
    app.add_option("--save", save, "keep the progress in FILE")->type_name("FILE")->required();
    const std::string count = std::to_string(LEVEL_COUNT);
    auto number = [&app](const char* name, long long& out, long long high, const std::string& help) {
        app.add_option_function<std::string>(
               name, [&out, high](const std::string& text) { cli::wholeNumber(text, 0, high, out); }, help)
            ->type_name("N")
            ->check(cli::whole(0, high,
                               std::string("option ") + name + " takes a whole number from 0 to " +
                                   std::to_string(high)));
    };
    app.add_option_function<std::string>(
           "--levels", [&levels](const std::string& text) { cli::wholeNumber(text, 1, LEVEL_COUNT, levels); },
           "win K levels, 1 to " + count)
        ->type_name("K")
        ->required()
        ->check(cli::whole(1, LEVEL_COUNT, "option --levels takes a number of levels from 1 to " + count));
    number("--seed", seed, 1LL << 40, "seeds the random pieces and the bot's choices (default 1)");
    number("--lives", lives, 999, "set the lives in FILE first");
    number("--diamonds", diamonds, 999, "set the diamonds in FILE first");
    std::string error;
    switch (cli::parse(app, argc, argv, error)) {
    case cli::Parsed::Help:
        std::fputs(app.help().c_str(), stdout);
        return 0;
    case cli::Parsed::Bad:
        if (error.find("--save") != std::string::npos || error.find("--levels") == 0) {
            error = "--campaign needs --save FILE and --levels K (1 to " + count + ")";
        }
        std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
        return 2;
    case cli::Parsed::Ok:
        break;
    }
    playtest::PlaytestSession session;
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
        std::fprintf(stderr, "orchard-playtest: %s\n%s", error.c_str(), PlaytestOptions::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(PlaytestOptions::usage().c_str(), stdout);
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
