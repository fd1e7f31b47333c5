// orchard-playtest: plays one level of the real game with the bot, headless, and checks the board.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/WallClock.h"
#include "game/data/GameData.h"
#include "tools/playtest/CampaignBot.h"
#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/PlaytestOptions.h"
#include "tools/playtest/PlaytestSession.h"

namespace {

void printMove(const playtest::MoveReport& move) {
    std::printf("move %d: (%d,%d) -> (%d,%d) removed %d cascade %d moves left %d\n", move.number,
                move.swap.row, move.swap.col, move.swap.toRow, move.swap.toCol, move.removed, move.cascade,
                move.stepLeft);
}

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
            } else if (arg == "--levels" && whole && number >= 1 && number <= 75) {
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

    playtest::PlaytestSession session;
    session.setPropsOwned(options.props);
    session.setLessonsPending(options.lessons);
    if (!session.open(options.level, options.seed, playtest::PlaytestSession::Drawing::None, error)) {
        std::fprintf(stderr, "orchard-playtest: %s\n", error.c_str());
        return 1;
    }
    playtest::PlaytestBot bot(static_cast<std::uint64_t>(options.seed), options.moves, options.takeOffer);
    if (!options.quiet) {
        bot.setReporter(printMove);
    }
    while (bot.outcome() == playtest::PlaytestBot::Outcome::Playing) {
        if (!session.frame()) {
            break;
        }
        bot.afterFrame();
    }

    const playtest::PlaytestBot::Outcome outcome = bot.outcome();
    std::string ending = playtest::PlaytestBot::outcomeName(outcome);
    if (outcome == playtest::PlaytestBot::Outcome::Won) {
        ending += " score " + std::to_string(bot.score()) + " stars " + std::to_string(bot.stars()) +
                  " waves " + std::to_string(bot.waves());
    }
    if (bot.propsUsed() > 0) {
        ending += " with " + std::to_string(bot.propsUsed()) + " props used";
    }
    if (bot.offersTaken() > 0) {
        ending += " after " + std::to_string(bot.offersTaken()) + " offers taken";
    }
    std::printf(
        "level %d seed %lld: %zu swaps, %d pieces removed, deepest cascade %d, %.1f s of game time: %s\n",
        options.level, static_cast<long long>(options.seed), bot.moves().size(), bot.totalRemoved(),
        bot.deepestCascade(), session.gameSeconds(), ending.c_str());
    if (outcome == playtest::PlaytestBot::Outcome::Failed) {
        std::fprintf(stderr, "orchard-playtest: level %d seed %lld, frame %llu: %s", options.level,
                     static_cast<long long>(options.seed), static_cast<unsigned long long>(session.frames()),
                     bot.failure().c_str());
        return 1;
    }
    if (outcome == playtest::PlaytestBot::Outcome::Playing) {
        std::fprintf(stderr, "orchard-playtest: the game ended before the bot was done\n");
        return 1;
    }
    std::printf("invariants hold\n");
    return 0;
}
