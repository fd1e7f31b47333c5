/*
 * Runs one game of the bot from start-up to verdict and hands it back as text, an exit status and
 * data. A session advances the level one frame at a time and the bot looks at the board after each
 * frame, until the bot has an outcome or the session stops. That outcome then decides the summary,
 * the error text and the status. Nothing is printed here: all text gathers in the result.
 */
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
    // vsnprintf returns the length the whole text would have had, so a text of 600 characters adds
    // the 511 that fit in the buffer, and a negative return (a format error) adds nothing.
    if (length > 0) {
        to.append(line, static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length)
                                                                       : sizeof line - 1);
    }
}

} // namespace

GameResult PlaytestGame::play(int level, std::int64_t seed, const GameSettings& settings) {
    GameResult result;
    result.outcome.level = level;
    result.outcome.seed = seed;
    PlaytestSession session;
    // Props and lessons are set before open(), which uses both while it prepares the saved
    // progress.
    session.setPropsOwned(settings.props);
    session.setLessonsPending(settings.lessons);
    std::string error;
    if (!session.open(level, seed, PlaytestSession::Drawing::None, error)) {
        result.err = "orchard-playtest: " + error + "\n";
        result.status = 1;
        result.outcome.played = false;
        return result;
    }
    PlaytestBot bot(static_cast<std::uint64_t>(seed), settings.moves, settings.takeOffer);
    bot.setSkill(settings.skill);
    if (!settings.quiet) {
        bot.setReporter([&result](const MoveReport& move) {
            append(result.out, "move %d: (%d,%d) -> (%d,%d) removed %d cascade %d moves left %d\n",
                   move.number, move.swap.row, move.swap.col, move.swap.toRow, move.swap.toCol, move.removed,
                   move.cascade, move.stepLeft);
        });
    }
    while (bot.outcome() == PlaytestBot::Outcome::Playing) {
        // A session that stops early leaves the bot at Playing, which is reported below as an
        // error with status 1.
        if (!session.frame()) {
            break;
        }
        bot.afterFrame();
    }

    const PlaytestBot::Outcome outcome = bot.outcome();
    GameOutcome& data = result.outcome;
    // A game that stopped at its swap limit counts as played, though not as won.
    data.played = outcome != PlaytestBot::Outcome::Failed && outcome != PlaytestBot::Outcome::Playing;
    data.won = outcome == PlaytestBot::Outcome::Won;
    data.stars = bot.stars();
    data.score = bot.score();
    data.scorePercent = bot.scorePercent();
    data.movesLeft = bot.movesLeftAtGoal();
    data.gameSeconds = session.gameSeconds();
    data.goalCount = static_cast<int>(bot.goals().size());
    // The goal list is empty on a boss level, so the count is 0 and both arrays keep their zeros.
    for (int i = 0; i < data.goalCount; ++i) {
        data.goalKinds[static_cast<std::size_t>(i)] = bot.goals()[static_cast<std::size_t>(i)].first;
        data.goalsMet[static_cast<std::size_t>(i)] = bot.goals()[static_cast<std::size_t>(i)].second;
    }
    std::string ending = PlaytestBot::outcomeName(outcome);
    if (outcome == PlaytestBot::Outcome::Won) {
        ending += " score " + std::to_string(bot.score()) + " stars " + std::to_string(bot.stars()) +
                  " waves " + std::to_string(bot.waves());
    }
    if (bot.propsUsed() > 0) {
        ending += " with " + std::to_string(bot.propsUsed()) + " props used";
    }
    if (bot.offersTaken() > 0) {
        ending += " after " + std::to_string(bot.offersTaken()) + " offers taken";
    }
    // The summary is written before the verdict, so a failed game still shows how far it came.
    append(result.out,
           "level %d seed %lld: %zu swaps, %d pieces removed, deepest cascade %d, %.1f s of game time: %s\n",
           level, static_cast<long long>(seed), bot.moves().size(), bot.totalRemoved(), bot.deepestCascade(),
           session.gameSeconds(), ending.c_str());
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
