#include "tools/playtest/PlaytestGame.h"

#include <cstdarg>
#include <cstdio>

#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/PlaytestSession.h"

namespace playtest {

namespace {

void append(std::string& to, const char* format, ...) __attribute__((format(printf, 2, 3)));

void append(std::string& to, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0) {
        to.append(line, static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length)
                                                                       : sizeof line - 1);
    }
}

} // namespace

GameResult PlaytestGame::play(int level, std::int64_t seed, int moves, bool quiet) {
    GameResult result;
    PlaytestSession session;
    std::string error;
    if (!session.open(level, seed, PlaytestSession::Drawing::None, error)) {
        result.err = "orchard-playtest: " + error + "\n";
        result.status = 1;
        return result;
    }
    PlaytestBot bot(static_cast<std::uint64_t>(seed), moves);
    if (!quiet) {
        bot.setReporter([&result](const MoveReport& move) {
            append(result.out, "move %d: (%d,%d) -> (%d,%d) removed %d cascade %d moves left %d\n",
                   move.number, move.swap.row, move.swap.col, move.swap.toRow, move.swap.toCol, move.removed,
                   move.cascade, move.stepLeft);
        });
    }
    while (bot.outcome() == PlaytestBot::Outcome::Playing) {
        if (!session.frame()) {
            break;
        }
        bot.afterFrame();
    }

    const PlaytestBot::Outcome outcome = bot.outcome();
    if (outcome == PlaytestBot::Outcome::NoMove) {
        result.out += "no move\n";
    }
    append(result.out,
           "level %d seed %lld: %zu swaps, %d pieces removed, deepest cascade %d, %.1f s of game time: %s\n",
           level, static_cast<long long>(seed), bot.moves().size(), bot.totalRemoved(), bot.deepestCascade(),
           session.gameSeconds(), PlaytestBot::outcomeName(outcome));
    if (outcome == PlaytestBot::Outcome::Failed) {
        result.err = "orchard-playtest: level " + std::to_string(level) + " seed " + std::to_string(seed) +
                     ", frame " + std::to_string(session.frames()) + ": " + bot.failure();
        result.status = 1;
        return result;
    }
    if (outcome == PlaytestBot::Outcome::Playing) {
        result.err = "orchard-playtest: the game ended before the bot was done\n";
        result.status = 1;
        return result;
    }
    result.out += "invariants hold\n";
    return result;
}

} // namespace playtest
