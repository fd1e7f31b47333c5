/*
 * Turns the command line into a filled HostOptions, or into one message saying why it was refused.
 * Checking goes in three stages: the option definitions test each value alone, parse then tests
 * which options go together, and the two static checks compare values with the machine. Those last
 * checks are not called by parse, so the caller runs them itself before using the save file or the
 * renderer name. The help text is built through the same define function, so an option added there
 * appears in both.
 */
#include "host/HostOptions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/app/HostCalls.h"
#include "tools/cli/CommandLine.h"

namespace {
// srand48 keeps the low 32 bits of its seed, so every seed of this range draws differently.
constexpr long long SEED_MAX = 4'294'967'295LL;
// The last second of the year 9999.
constexpr long long CLOCK_MAX = 253'402'300'799LL;
// Fits the int that the callback casts to, and lasts about 46 hours at 60 frames a second.
constexpr long long FRAMES_MAX = 10'000'000LL;

// Every option of the host, defined once: the parse and the help both come from here.
void define(CLI::App& app, HostOptions& o) {
    // The options below are bound to the fields of o by reference, so o must stay alive for as
    // long as app is used.
    cli::describe(
        app, "Orchard Cascade, a match-three puzzle game.",
        "The progress is kept in $XDG_DATA_HOME/orchard-cascade/progress.sqlite, or\n"
        "~/.local/share/orchard-cascade/progress.sqlite when XDG_DATA_HOME is unset, unless --save\n"
        "names another file. When no such place can be written, the game says so and plays on with\n"
        "the progress kept until it closes.");
    app.add_flag("--no-music", o.noMusic, "start with the music switched off");
    // A callback instead of a plain flag, since hint has three states: with neither --hint nor
    // --no-hint it stays -1, and the stored setting is left alone.
    app.add_flag_callback(
        "--no-hint", [&o] { o.hint = 0; },
        "switch off the hint that shows a swap on a board left alone for 5 s; the choice is "
        "kept with the progress");
    app.add_flag_callback(
        "--hint", [&o] { o.hint = 1; }, "switch the hint on again");
    app.add_flag("--system-exit", o.systemExit,
                 "the back key on the main menu quits at once (no exit dialog)");
    app.add_option("--save", o.saveFile, "keep the player's progress in FILE (its folder must exist)")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --save needs a file name"));
    app.add_flag("--headless", o.headless, "run with no display for --frames frames, then stop");
    cli::wholeOption(app, "--frames", "N", 1, FRAMES_MAX,
                     "frames to run headless (default 60, at 1/60 s each)",
                     "option --frames takes a whole number of frames from 1 to 10000000", [&o](long long v) {
                         o.frames = static_cast<int>(v);
                         // Tells --frames 60 from the default 60: a replay whose script needs 30
                         // frames runs for 60 with the option and for 30 without it.
                         o.framesGiven = true;
                     });
    app.add_option("--screenshot", o.screenshot, "write the last headless frame to FILE as PNG")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --screenshot needs a file name"));
    // The range starts at 1, which leaves the field's default 0 free to mean the menu.
    cli::wholeOption(app, "--level", "N", 1, LEVEL_COUNT,
                     "start straight into level N (1 to " + std::to_string(LEVEL_COUNT) +
                         "), for development",
                     "option --level takes a level from 1 to " + std::to_string(LEVEL_COUNT),
                     [&o](long long v) { o.level = static_cast<int>(v); });
    cli::wholeOption(app, "--seed", "S", 0, SEED_MAX,
                     "seed every random draw of the run from S (0 to 4294967295), not the clock",
                     "option --seed takes a whole number from 0 to 4294967295", [&o](long long v) {
                         o.seed = v;
                         // 0 is a valid seed, so the value alone cannot show that one was given.
                         // The clock below has its own flag for the same reason.
                         o.hasSeed = true;
                     });
    cli::wholeOption(app, "--clock", "T", 0, CLOCK_MAX,
                     "start the wall clock at T seconds since 1970; it advances 1 s every 60 frames",
                     "option --clock takes whole seconds since 1970 (0 to 253402300799)", [&o](long long v) {
                         o.clock = v;
                         o.hasClock = true;
                     });
    app.add_option("--record", o.recordFile,
                   "(window) write every touch and key to FILE with its frame number; F12 also writes a "
                   "screenshot and records it")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --record needs a file name"));
    app.add_option("--replay", o.replayFile,
                   "(headless) play FILE's touches, keys and shots frame by frame, until its last frame or "
                   "--frames, whichever is later; without --save, on a fresh progress store that is thrown "
                   "away afterwards")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --replay needs a file name"));
    app.add_option("--frame-times", o.frameTimes, "write each frame's update, draw and present times to FILE")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --frame-times needs a file name"));
    app.add_option("--renderer", o.renderer,
                   "draw with SDL's renderer NAME (software, opengl, ...) instead of the one the game picks: "
                   "accelerated where there is a graphics device, software where GL would run on the "
                   "processor")
        ->type_name("NAME")
        ->check(cli::nonEmpty("option --renderer needs a renderer name"));
}
} // namespace

std::string HostOptions::usage() {
    CLI::App app("", "orchard");
    // Only gives define something to bind to; no argument is read into it.
    HostOptions unused;
    define(app, unused);
    return app.help();
}

bool HostOptions::parse(int argc, char** argv, std::string& error) {
    CLI::App app("", "orchard");
    define(app, *this);
    switch (cli::parse(app, argc, argv, error)) {
    case cli::Parsed::Help:
        // Returns ahead of the tests below, so a request for help is not refused over options that
        // do not go together. The caller must look at help before it acts on the other fields.
        help = true;
        return true;
    case cli::Parsed::Bad:
        return false;
    case cli::Parsed::Ok:
        break;
    }
    // From here on the values are fine one by one and only their combination is tested. The first
    // test that fails supplies the message, so a command line with two conflicts reports one of
    // them.
    if (!screenshot.empty() && !headless) {
        error = "option --screenshot needs --headless";
        return false;
    }
    if (!recordFile.empty() && headless) {
        error = "option --record records the window's input: leave out --headless";
        return false;
    }
    // Together with the test before it, this keeps --record and --replay apart: one refuses
    // --headless and the other requires it.
    if (!replayFile.empty() && !headless) {
        error = "option --replay needs --headless";
        return false;
    }
    if (!frameTimes.empty() && headless) {
        error = "option --frame-times times the window's frames: leave out --headless";
        return false;
    }
    return true;
}

std::string HostOptions::checkSaveFolder(const std::string& saveFile) {
    namespace fs = std::filesystem;
    // A bare name such as progress.sqlite has an empty parent path and means the current folder,
    // so it passes below; for saves/progress.sqlite the folder saves is looked up.
    const fs::path folder = fs::path(saveFile).parent_path();
    std::error_code error;
    // With an error_code, is_directory returns false instead of throwing, so a folder that cannot
    // be examined is reported like a missing one.
    if (saveFile.empty() || folder.empty() || fs::is_directory(folder, error)) {
        return "";
    }
    return "option --save: the folder " + folder.string() + " of " + saveFile +
           " does not exist (the game makes no folder for a file named by hand)";
}

std::string HostOptions::checkRenderer(const std::string& name, const std::vector<std::string>& available) {
    // An empty name means that the option was not given. Any other must match exactly, case
    // included: OpenGL does not match opengl.
    if (name.empty() || std::find(available.begin(), available.end(), name) != available.end()) {
        return "";
    }
    std::string list;
    for (const std::string& known : available) {
        // The separator is added only once the list holds something: opengl and software become
        // "opengl, software".
        list += (list.empty() ? "" : ", ") + known;
    }
    return "option --renderer: no renderer '" + name + "' here; SDL has " + (list.empty() ? "none" : list);
}
