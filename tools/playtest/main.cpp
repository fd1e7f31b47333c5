// orchard-playtest: plays one level of the real game with the bot, headless, and checks the board.
#include <cstdio>
#include <string>

#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/PlaytestOptions.h"
#include "tools/playtest/PlaytestSession.h"

namespace {

void printMove(const playtest::MoveReport& move) {
    std::printf("move %d: (%d,%d) -> (%d,%d) removed %d cascade %d moves left %d\n", move.number,
                move.swap.row, move.swap.col, move.swap.toRow, move.swap.toCol, move.removed, move.cascade,
                move.stepLeft);
}

} // namespace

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
