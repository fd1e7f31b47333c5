// orchard-soak: plays every level with several seeds through the playtest bot while a hostile
// player taps, drags and presses the back key on every frame of the cascades, the level's end and
// the screens around the levels. Meant for a sanitizer build: any report ends the process. Fails on
// a broken board invariant, or a board that stops taking input while moves are left.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/data/Campaign.h"
#include "game/level/GameRun.h"
#include "game/screens/MenuLayer.h"
#include "game/ui/LayoutTags.h"
#include "tools/cli/CommandLine.h"
#include "tools/playtest/BoardInvariants.h"
#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/PlaytestSession.h"
#include "tools/soak/SoakNoise.h"

namespace {

// Standing swaps a game plays at most; with the frame cap below, a game can never run on.
constexpr int MAX_MOVES = 40;
constexpr int MAX_LEVEL_FRAMES = 40000;
// Frames after the bot is done (moves used up, level ended): the level's end and what follows it.
constexpr int TAIL_FRAMES = 900;
// Frames of the menu and the screens it leads to, per seed.
constexpr int SCREEN_FRAMES = 3600;
// Chances per frame, in 1/1000: a tap or drag, and a back key.
constexpr int BUSY_TOUCH = 1000;
constexpr int BUSY_BACK = 20;
constexpr int SCREEN_TOUCH = 400;
constexpr int SCREEN_BACK = 2;

struct Options {
    int firstLevel = 1;
    int lastLevel = LEVEL_COUNT;
    int seeds = 4;
    long firstSeed = 1;
    bool screens = true;
};

struct Totals {
    int games = 0;
    std::uint64_t frames = 0;
    std::uint64_t touches = 0;
    std::uint64_t backKeys = 0;
    int exits = 0; // back keys that ended the game from the menu
    std::vector<std::string> failures;
};

// Every option of the soak, defined once: the parse and the help both come from here.
void define(CLI::App& app, Options& options) {
    cli::describe(
        app, "Plays every level with several seeds through the playtest bot while a hostile player taps, "
             "drags and presses the back key.");
    const std::string count = std::to_string(LEVEL_COUNT);
    app.add_option_function<std::string>(
           "--levels",
           [&options](const std::string& text) {
               std::sscanf(text.c_str(), "%d-%d", &options.firstLevel, &options.lastLevel);
           },
           "the levels to play, A-B (default 1-" + count + ")")
        ->type_name("A-B")
        ->check(cli::accepted(
            [](const std::string& text) {
                const std::size_t dash = text.find('-');
                long long first = 0, last = 0;
                return dash != std::string::npos &&
                       cli::wholeNumber(text.substr(0, dash), 1, LEVEL_COUNT, first) &&
                       cli::wholeNumber(text.substr(dash + 1), 1, LEVEL_COUNT, last) && first <= last;
            },
            "option --levels takes levels A-B from 1 to " + count));
    app.add_option_function<std::string>(
           "--seeds",
           [&options](const std::string& text) {
               long long value = 0;
               cli::wholeNumber(text, 1, 1000000, value);
               options.seeds = static_cast<int>(value);
           },
           "seeds per level (default 4)")
        ->type_name("N")
        ->check(cli::whole(1, 1000000, "option --seeds takes a number of seeds from 1 to 1000000"));
    app.add_option_function<std::string>(
           "--first-seed",
           [&options](const std::string& text) {
               long long value = 0;
               cli::wholeNumber(text, 0, 1LL << 40, value);
               options.firstSeed = static_cast<long>(value);
           },
           "the first seed (default 1)")
        ->type_name("S")
        ->check(cli::whole(0, 1LL << 40, "option --first-seed takes a whole number from 0 to 2^40"));
    app.add_flag_callback(
        "--no-screens", [&options] { options.screens = false; }, "leave out the screens around the levels");
}

// The board's structure while a level layer is on: one line per broken rule, "" when sound.
std::string brokenBoard() {
    const GameRun* run = GameRun::gameRun;
    if (!run || !run->board().matrix) {
        return "";
    }
    std::string lines;
    for (const std::string& line : playtest::checkBoardStructure(*run)) {
        lines += line + "\n";
    }
    return lines.empty() ? "" : lines + playtest::describeBoard(*run);
}

// A back key of the noise paused the level; a player who pressed it by mistake presses it again,
// which resumes. True when it did so.
bool resumeIfPaused() {
    const GameRun* run = GameRun::gameRun;
    if (!run || !run->pauseScene) {
        return false;
    }
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->queueKeyReleased(engine::KeyCode::Back);
    dispatcher->processQueuedInput();
    return true;
}

// The board refuses touches: its opening, a swap gliding, cascades and refills, the bonus wave.
bool boardBusy() {
    const GameRun* run = GameRun::gameRun;
    // The boss's offer is the bot's to close: noise on it would cut into the bot's tap.
    return run && !run->getChildByTag(LayoutTags::LevelScene::BOSS_OFFER) &&
           (!run->board().isReady || !run->board().canTouch || run->isJiangLi);
}

void playLevel(int level, long seed, Totals& totals) {
    const std::string name = "level " + std::to_string(level) + " seed " + std::to_string(seed);
    playtest::PlaytestSession session;
    std::string error;
    if (!session.open(level, seed, playtest::PlaytestSession::Drawing::None, error)) {
        totals.failures.push_back(name + ": " + error);
        return;
    }
    ++totals.games;
    playtest::PlaytestBot bot(static_cast<std::uint64_t>(seed), MAX_MOVES);
    soak::SoakNoise noise(static_cast<std::uint64_t>(seed * 100 + level));
    if (const GameRun* run = GameRun::gameRun) {
        noise.setArea(engine::Rect(run->board().originX, run->board().originY,
                                   58.0f * static_cast<float>(run->board().colNum),
                                   58.0f * static_cast<float>(run->board().rowNum)));
    }
    bool running = true;
    while (running && bot.outcome() == playtest::PlaytestBot::Outcome::Playing &&
           session.frames() < MAX_LEVEL_FRAMES) {
        running = session.frame();
        if (running && resumeIfPaused()) {
            continue;
        }
        // Delivered at once, while the board is busy for certain: queued, it would arrive in the next
        // frame's input step, after the actions that may have freed the board for the bot's next drag.
        if (running && bot.afterFrame() == playtest::PlaytestBot::Outcome::Playing && boardBusy() &&
            noise.queue(BUSY_TOUCH, BUSY_BACK) > 0) {
            engine::Director::getInstance()->getEventDispatcher()->processQueuedInput();
        }
    }
    const auto outcome = bot.outcome();
    if (outcome == playtest::PlaytestBot::Outcome::Failed) {
        totals.failures.push_back(name + ", frame " + std::to_string(session.frames()) + ": " +
                                  bot.failure());
    } else if (outcome == playtest::PlaytestBot::Outcome::Playing && running) {
        totals.failures.push_back(name + ": still playing after " + std::to_string(MAX_LEVEL_FRAMES) +
                                  " frames (" + std::to_string(bot.moves().size()) + " swaps)");
    }
    // The level's end and whatever screen follows it, under noise on every frame.
    for (int frame = 0; running && frame < TAIL_FRAMES; ++frame) {
        running = session.frame();
        if (running && resumeIfPaused()) {
            continue;
        }
        const std::string broken = brokenBoard();
        if (!broken.empty()) {
            totals.failures.push_back(name + ", after the bot, frame " + std::to_string(session.frames()) +
                                      ": the board broke:\n" + broken);
            break;
        }
        noise.queue(BUSY_TOUCH, BUSY_BACK);
    }
    totals.frames += session.frames();
    totals.touches += noise.touches();
    totals.backKeys += noise.backKeys();
}

// The menu and the screens it leads to; a back key on the menu ends the game, which then starts again.
void playScreens(long seed, Totals& totals) {
    soak::SoakNoise noise(static_cast<std::uint64_t>(seed) * 7919u);
    int frames = 0;
    while (frames < SCREEN_FRAMES) {
        playtest::PlaytestSession session;
        std::string error;
        if (!session.open(1, seed, playtest::PlaytestSession::Drawing::None, error)) {
            totals.failures.push_back("screens seed " + std::to_string(seed) + ": " + error);
            return;
        }
        ++totals.games;
        engine::Director::getInstance()->replaceScene(MenuLayer::scene());
        bool running = true;
        for (; running && frames < SCREEN_FRAMES; ++frames) {
            running = session.frame();
            const std::string broken = brokenBoard();
            if (!broken.empty()) {
                totals.failures.push_back("screens seed " + std::to_string(seed) + ": the board broke:\n" +
                                          broken);
                return;
            }
            noise.queue(SCREEN_TOUCH, SCREEN_BACK);
        }
        if (!running) {
            ++totals.exits;
        }
        totals.frames += session.frames();
    }
    totals.touches += noise.touches();
    totals.backKeys += noise.backKeys();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("", "orchard-soak");
    define(app, options);
    if (const int status = cli::parseOrExit(app, argc, argv); status >= 0) {
        return status;
    }
    Totals totals;
    for (long seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
        for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
            playLevel(level, seed, totals);
        }
        if (options.screens) {
            playScreens(seed, totals);
        }
    }
    std::printf("soak: levels %d-%d x %d seeds, %d games, %.2f game hours, %llu touches and drags, %llu back "
                "keys, %d exits from the menu, %zu failures\n",
                options.firstLevel, options.lastLevel, options.seeds, totals.games,
                static_cast<double>(totals.frames) / 60.0 / 3600.0,
                static_cast<unsigned long long>(totals.touches),
                static_cast<unsigned long long>(totals.backKeys), totals.exits, totals.failures.size());
    for (const std::string& failure : totals.failures) {
        std::fprintf(stderr, "orchard-soak: %s\n", failure.c_str());
    }
    return totals.failures.empty() ? 0 : 1;
}
