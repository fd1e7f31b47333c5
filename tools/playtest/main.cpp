// orchard-playtest: plays levels of the real game with the bot, headless, and checks the board.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/WallClock.h"
#include "game/data/Campaign.h"
#include "game/data/Campaign.h"
#include "game/data/GameData.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "tools/playtest/CampaignBot.h"
#include "tools/playtest/ContactSheet.h"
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
    // -1 means the option was not given, since 0 is a valid stock to ask for.
    long long lives = -1;
    long long diamonds = -1;
    CLI::App app("", "orchard-playtest");
    cli::describe(app,
                  "orchard-playtest --campaign: K levels won from the menu on, the progress kept in FILE.");
    app.add_flag("--campaign", "play the campaign");
    app.add_option("--save", save, "keep the progress in FILE")->type_name("FILE")->required();
    const std::string count = std::to_string(LEVEL_COUNT);
    // Adds an option running from 0 to high. The check carries the message for a bad value and the
    // callback stores the number through a reference, so the target variable must still exist when
    // the arguments are parsed.
    auto number = [&app](const char* name, long long& out, long long high, const std::string& help) {
        app.add_option_function<std::string>(
               name, [&out, high](const std::string& text) { cli::wholeNumber(text, 0, high, out); }, help)
            ->type_name("N")
            ->check(cli::whole(0, high,
                               std::string("option ") + name + " takes a whole number from 0 to " +
                                   std::to_string(high)));
    };
    // Written out separately because its lower bound is 1, not the 0 that number uses, and because
    // it is required.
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
    // Help ends with 0 and bad arguments with 2; failures after this point return 1.
    switch (cli::parse(app, argc, argv, error)) {
    case cli::Parsed::Help:
        std::fputs(app.help().c_str(), stdout);
        return 0;
    case cli::Parsed::Bad:
        // An error that names --save anywhere, or starts with --levels, is replaced by one line
        // stating both needs. Other messages pass unchanged.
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
    // The stocks are set once openMenu has started the game on FILE, and before the loop below
    // runs its first frame.
    GameData* data = GameData::getInstance();
    if (lives >= 0) {
        data->setLifeNum(static_cast<int>(lives));
        data->saveLifeTime(engine::WallClock::now()); // the next life is 10 minutes off
    }
    if (diamonds >= 0) {
        // The argument is the wanted stock minus the present one: asking for 50 with 20 held
        // passes 30, and with 80 held passes -30.
        data->saveZuanShiNum(static_cast<int>(diamonds) - data->getZuanShiNum());
    }
    playtest::CampaignBot campaign(session, static_cast<std::uint64_t>(seed), static_cast<int>(levels));
    // The bot acts after each frame the game completes. The loop ends when either the game or the
    // bot has finished, so the reason has to be sorted out afterwards.
    while (session.frame() && campaign.afterFrame()) {
    }
    if (campaign.failed()) {
        std::fprintf(stderr, "orchard-playtest: campaign, frame %llu: %s\n",
                     static_cast<unsigned long long>(session.frames()), campaign.failure().c_str());
        return 1;
    }
    std::printf("campaign: %d levels won in %.1f s of game time, %d lives bought\n", campaign.levelsWon(),
                session.gameSeconds(), campaign.livesBought());
    // The loop can also end without a failure but short of the goal, for instance when the game
    // ends; that still counts as 1.
    return campaign.levelsWon() >= levels ? 0 : 1;
}

// What the level file says of each level: its moves, whether it is a boss, and the goal and block
// kinds it is the first to have.
std::map<int, playtest::LevelFacts> levelFacts() {
    // The root and search path are set before data.json is read by its bare name.
    engine::FileUtils::getInstance().setResourceRoot(playtest::PlaytestSession::assetRoot());
    engine::FileUtils::getInstance().setSearchPaths({"w540"});
    readJson::readandCreat("data.json");
    // Indexed by block code. The first two names stay empty because the loop below takes only
    // codes 2 to 12.
    static const char* const kBlocks[13] = {"",
                                            "",
                                            "soil",
                                            "multiplier floors",
                                            "ice",
                                            "frames",
                                            "stars",
                                            "framed soil",
                                            "framed multiplier floors",
                                            "ice over soil",
                                            "ice over multiplier floors",
                                            "soil over multiplier floors",
                                            "framed soil over multiplier floors"};
    std::map<int, playtest::LevelFacts> facts;
    // Shared by all levels and filled in ascending order, so a kind is credited to the lowest
    // level that has it.
    std::set<std::string> seen;
    for (int id = 0; id < LEVEL_COUNT; ++id) {
        const Scenes* level = readJson::getScenes(id);
        if (!level) {
            continue;
        }
        // Ids count from 0 while the facts are keyed as players count: id 0 is level 1.
        playtest::LevelFacts& f = facts[id + 1];
        f.moves = level->getStepNum();
        f.boss = level->getIsBoss();
        std::vector<std::string> kinds;
        for (int g = 0; g < 4; ++g) {
            const int kind = level->getTaskData()[g][0];
            // Only goal kinds 6 to 8 are listed as something a level introduces.
            if (kind >= 6 && kind <= 8) {
                kinds.push_back(playtest::DifficultyReport::goalName(kind) + " goals");
            }
        }
        for (int r = 0; r < level->getRow(); ++r) {
            for (int c = 0; c < level->getCol(); ++c) {
                const int code = level->getZhenXing()[r][c];
                if (code >= 2 && code <= 12) {
                    kinds.push_back(kBlocks[code]);
                }
            }
        }
        for (const std::string& kind : kinds) {
            // insert reports true only for a kind not met before, which also drops repeats within
            // a level. A level with ten new ice cells adds "ice" once.
            if (seen.insert(kind).second) {
                f.introduces += (f.introduces.empty() ? "" : ", ") + kind;
            }
        }
    }
    return facts;
}

// Makes a seed list fit for a folder name: "1,2,5" becomes "1+2+5". The text is taken by value, so
// the caller's copy keeps its commas.
std::string listText(std::string text) {
    for (char& c : text) {
        c = c == ',' ? '+' : c;
    }
    return text;
}

// Declared ahead because runReport calls it. It adds to brokenCount without resetting it, so the
// caller can total several runs.
int runReportOnce(const PlaytestOptions& options, const std::string& folderPath, const std::string& seedsText,
                  const std::vector<playtest::GameSpec>& games, playtest::GameSettings settings,
                  const std::map<int, playtest::LevelFacts>& facts, std::size_t& brokenCount);

// orchard-playtest --report DIR: every game quiet, the outcomes gathered into the difficulty report,
// once for each seed set and skill.
int runReport(const PlaytestOptions& options, playtest::GameSettings settings) {
    // Read once for all runs, as the facts depend on neither seeds nor skill.
    const std::map<int, playtest::LevelFacts> facts = levelFacts();
    struct Run {
        std::string folder;
        std::string seedsText;
        // Points into options, which outlives the list of runs.
        const std::vector<std::int64_t>* seeds;
        int skill;
    };
    // A skill given by the user is the only one played; otherwise both the full and the casual
    // skill are.
    std::vector<int> skills{options.skill};
    if (!options.skillGiven) {
        skills = {playtest::DifficultyReport::kFullSkill, playtest::DifficultyReport::kCasualSkill};
    }
    std::vector<Run> runs;
    for (int skill : skills) {
        // The first run takes the report folder itself and the others get folders inside it. With
        // seeds "1,2" and DIR out, the second run goes to out/seeds-1+2-skill-N, N being its
        // skill. The first run must stay first, since mkdir makes one level only and the later
        // folders need their parent.
        runs.push_back({runs.empty() ? options.report
                                     : options.report + "/seeds-" + listText(options.seedsText) + "-skill-" +
                                           std::to_string(skill),
                        options.seedsText, &options.seeds, skill});
    }
    // The check seeds are a second set, played at each of the same skills and always in folders of
    // their own.
    if (!options.checkSeeds.empty()) {
        for (int skill : skills) {
            runs.push_back({options.report + "/seeds-" + listText(options.checkSeedsText) + "-skill-" +
                                std::to_string(skill),
                            options.checkSeedsText, &options.checkSeeds, skill});
        }
    }
    int status = 0;
    std::size_t broken = 0;
    for (const Run& run : runs) {
        // Every level is paired with every seed of the run: 3 levels and 4 seeds make 12 games.
        std::vector<playtest::GameSpec> games;
        for (int level : options.levels) {
            for (std::int64_t seed : *run.seeds) {
                games.push_back(playtest::GameSpec{level, seed});
            }
        }
        // settings is this function's own copy, so changing the skill for each run does not reach
        // the caller.
        settings.skill = run.skill;
        const int ranStatus =
            runReportOnce(options, run.folder, run.seedsText, games, settings, facts, broken);
        // Keeps the worst status, so a later good run cannot hide an earlier failure; the
        // remaining runs are still played.
        status = std::max(status, ranStatus);
    }
    if (runs.size() > 1) {
        std::printf("%s\n",
                    broken == 0
                        ? "every seed set at every skill keeps the rules"
                        : (std::to_string(broken) + " rules broken over the seed sets and skills").c_str());
    }
    return status;
}

int runReportOnce(const PlaytestOptions& options, const std::string& folderPath, const std::string& seedsText,
                  const std::vector<playtest::GameSpec>& games, playtest::GameSettings settings,
                  const std::map<int, playtest::LevelFacts>& facts, std::size_t& brokenCount) {
    // A folder that already exists is accepted, so a report can be repeated in place.
    if (::mkdir(folderPath.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "orchard-playtest: cannot make the report folder %s: %s\n", folderPath.c_str(),
                     std::strerror(errno));
        return 1;
    }
    settings.quiet = true;
    playtest::DifficultyReport report(settings.skill);
    report.setLevels(facts);
    int status = 0;
    // The handler is called in the order of games, in this process, so it can add to report and
    // status directly even when worker processes play.
    const bool ran = playtest::PlaytestWorkers::run(
        games, options.jobs, settings, [&](std::size_t, const playtest::GameResult& result) {
            // Only the error text is passed on; the game's ordinary output is dropped, as the
            // summary stands in for it.
            std::fwrite(result.err.data(), 1, result.err.size(), stderr);
            if (result.status != 0) {
                status = 1;
            }
            // Games that failed are added as well, with their outcome as it was reported.
            report.add(result.outcome);
        });
    std::string error;
    const std::string folder = folderPath + "/";
    // The writes stop at the first failure, and error then describes that one. This return comes
    // before the broken rules are counted.
    if (!report.writeLevels(folder + "levels.csv", error) ||
        !report.writeGames(folder + "games.csv", error) ||
        !playtest::ReportPlot::write(report.figures(), folder + "difficulty.png", error)) {
        std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu games on %zu levels, seeds %s, at skill %d (%s)\n", games.size(), options.levels.size(),
                seedsText.c_str(), settings.skill, folderPath.c_str());
    std::fputs(report.summary().c_str(), stdout);
    std::fflush(stdout);
    brokenCount += report.brokenRules().size();
    // A broken difficulty rule fails the run even when each game was played without trouble.
    if (!report.brokenRules().empty()) {
        status = 1;
    }
    // A worker problem gives 1 even if no single game reported a bad status.
    return ran ? status : 1;
}

} // namespace

int main(int argc, char** argv) {
    // These two modes have their own arguments, so they are looked for before PlaytestOptions
    // parses the line. --campaign may stand anywhere; the first of the two found decides.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--campaign") {
            return runCampaign(argc, argv);
        }
        // orchard-playtest --contact-sheet FILE: every level's board on one picture.
        if (std::string(argv[i]) == "--contact-sheet") {
            std::string error;
            // The flag must come first with the file name alone after it, which also guarantees
            // that argv[2] exists.
            if (argc != 3 || i != 1) {
                std::fprintf(stderr, "orchard-playtest: usage: orchard-playtest --contact-sheet FILE.png\n");
                return 2;
            }
            if (!playtest::ContactSheet::write(argv[2], error)) {
                std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
                return 1;
            }
            return 0;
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

    // Level by level, and seed by seed within a level. Results are printed in this same order,
    // however many jobs share the games.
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
        // runReport builds its own game lists, one for each seed set and skill, from options.
        return runReport(options, settings);
    }
    int status = 0;
    const bool ran = playtest::PlaytestWorkers::run(
        games, options.jobs, settings, [&status](std::size_t, const playtest::GameResult& result) {
            // Standard output is flushed before the error text is written, so a game's two texts
            // keep their order when both streams go to the same place.
            std::fwrite(result.out.data(), 1, result.out.size(), stdout);
            std::fflush(stdout);
            std::fwrite(result.err.data(), 1, result.err.size(), stderr);
            if (result.status != 0) {
                status = 1;
            }
        });
    // Returns 0 only if the workers finished and each game reported status 0.
    return ran ? status : 1;
}
