// The desktop host: starts the game in a window (or headless), and is the platform side of the
// host bridge: "callGameExit" quits the program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameTimeLog.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostCalls.h"
#include "game/app/SceneFlow.h"
#include "host/HostOptions.h"
#include "host/ScriptedRun.h"

namespace {
// The baked icon the window carries, under the asset folder.
constexpr const char* WINDOW_ICON = "appicon/64x64.png";

// ORCHARD_ASSETS when set; else the assets installed beside the program (bin/../share/...); else,
// for the program in its build folder, the build's baked assets. Empty, with the folder looked in,
// for a copy that has none: an installed program never reads a build tree.
std::string resourceRoot(std::string& lookedIn) {
    // An ORCHARD_ASSETS that is set but empty counts as unset. Any other value is returned as it
    // stands, ahead of every folder test below.
    const char* fromEnvironment = std::getenv("ORCHARD_ASSETS");
    if (fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // On Linux this link names the running program's file, so the result does not depend on the
    // current folder or on how the program was called. Where the link cannot be read, the baked
    // asset path is used.
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        return ORCHARD_ASSET_ROOT;
    }
    // Folds the ".." away by text alone, as /usr/bin/../share becomes /usr/share, which also gives
    // a readable path for the message.
    const fs::path installed = (folder / ORCHARD_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed / AppDelegate::ASSET_FOLDER, error)) {
        return installed.string();
    }
    // Compares the folders themselves and not their spelling, so a build folder reached through a
    // symbolic link still matches. If either folder does not exist the answer is false, and the
    // search ends without assets.
    if (fs::equivalent(folder, ORCHARD_BUILD_PROGRAM_DIR, error)) {
        return ORCHARD_ASSET_ROOT;
    }
    lookedIn = (installed / AppDelegate::ASSET_FOLDER).string();
    return "";
}
} // namespace

// Runs in a fixed order: options and assets are checked, progress and reproducibility are set up,
// the view is made, the game is launched, and the frames run to the end. Exit code 2 means that
// the command line, or something it asked for, was refused before the view was made; 1 means
// missing assets or a failure from the view onwards; 0 means that the run and its output files
// succeeded, or that help was printed.
int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "orchard: %s\n%s", error.c_str(), HostOptions::usage().c_str());
        return 2;
    }
    // Answered before the assets are looked for, so the help also works for a copy that has none.
    if (options.help) {
        std::fputs(HostOptions::usage().c_str(), stdout);
        return 0;
    }

    std::string lookedIn;
    const std::string assets = resourceRoot(lookedIn);
    if (assets.empty()) {
        std::fprintf(stderr,
                     "orchard: the game's assets are not installed in %s (ORCHARD_ASSETS may name the "
                     "folder that holds %s)\n",
                     lookedIn.c_str(), AppDelegate::ASSET_FOLDER);
        return 1;
    }
    // Both checks are made before the loop body runs, and the first message that is not empty ends
    // the program. A headless run opens no window, so its renderer name is not checked.
    for (const std::string& refused :
         {HostOptions::checkSaveFolder(options.saveFile),
          options.headless
              ? std::string()
              : HostOptions::checkRenderer(options.renderer, engine::WindowView::rendererNames())}) {
        if (!refused.empty()) {
            std::fprintf(stderr, "orchard: %s\n", refused.c_str());
            return 2;
        }
    }
    engine::FileUtils::getInstance().setResourceRoot(assets);
    HostCalls::openProgress(options.saveFile);
    if (options.hint >= 0) {
        HostCalls::chooseHint(options.hint == 1);
    }
    // From here on, each return from main runs its destructor, which detaches the clock and the
    // input observer and deletes a replay's temporary store.
    ScriptedRun scripted;
    if (!scripted.prepare(options, error)) {
        std::fprintf(stderr, "orchard: %s\n", error.c_str());
        return 2;
    }
    engine::Director* director = engine::Director::getInstance();
    // Registered before the launch, so that the game can ask to quit from its first frame.
    engine::HostBridge::registerStaticMethod("HostActivity", "callGameExit", [director] { director->end(); });
    if (options.noMusic) {
        setSoundOn(0);
    }
    if (options.systemExit) {
        setShowFrame(0);
    }

    if (!options.headless && options.level == 0) {
        HostCalls::decodeFirstScreenAhead(); // not for a run that leaves the menu at once
    }
    // The casts give both branches the common type View*, which the conditional operator needs
    // because the two classes are different pointer types.
    engine::View* view =
        options.headless
            ? static_cast<engine::View*>(engine::HeadlessView::create("Orchard Cascade", 540, 960))
            : static_cast<engine::View*>(engine::WindowView::create("Orchard Cascade", options.renderer));
    if (!view) {
        if (options.headless) {
            std::fprintf(stderr, "orchard: could not open a headless view\n");
        } else {
            std::fprintf(stderr, "orchard: could not open the game's window (the reason is above); to run "
                                 "with no display, start it with --headless\n");
        }
        return 1;
    }
    if (!options.headless) {
        // The downcast holds because a view made without --headless is a WindowView; the same goes
        // for getDriverName further down.
        static_cast<engine::WindowView*>(view)->setIcon(engine::FileUtils::getInstance().getResourceRoot() +
                                                        "/" + AppDelegate::ASSET_FOLDER + "/" + WINDOW_ICON);
    }
    director->setView(view);
    engine::SdlMixerBackend::Options sound;
    sound.openAfterFirstFrame = true; // the menu shows before the audio device opens
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::SdlMixerBackend>(sound));

    AppDelegate delegate;
    engine::Application app(delegate);
    // Attached before the launch, so the frame hooks, the input observer and the fixed step are in
    // place when the first frame runs.
    scripted.attach(app, view);
    if (!app.launch()) {
        std::fprintf(stderr, "orchard: the game did not start\n");
        return 1;
    }
    if (options.level > 0) {
        // The option counts levels from 1 and levelScene from 0, so --level 1 asks for index 0.
        // The launch comes first, and the level then takes the place of the scene it started with.
        if (engine::Scene* level = SceneFlow::levelScene(options.level - 1)) {
            director->replaceScene(level);
        } else {
            std::fprintf(stderr, "orchard: level %d is not in data.json\n", options.level);
            return 1;
        }
    }

    if (!options.headless) {
        // app is given the address of this log, so it has to live until runRealTime has returned.
        engine::FrameTimeLog frameTimes;
        if (!options.frameTimes.empty()) {
            if (!frameTimes.open(options.frameTimes, error)) {
                std::fprintf(stderr, "orchard: %s\n", error.c_str());
                return 1;
            }
            frameTimes.note("renderer " + static_cast<engine::WindowView*>(view)->getDriverName());
            app.setFrameTimeLog(&frameTimes);
        }
        app.runRealTime();
        // Closed before success is reported, so that a failure to finish the log ends in exit code
        // 1.
        if (!frameTimes.close(error)) {
            std::fprintf(stderr, "orchard: %s\n", error.c_str());
            return 1;
        }
    } else {
        // A replay can stretch the run: with --frames 60 and a script that needs 90 frames, 90 are
        // run. The screenshot is taken after the last of them.
        app.runFrames(scripted.headlessFrames(options));
        if (!options.screenshot.empty() && !view->saveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "orchard: could not write the screenshot %s\n", options.screenshot.c_str());
            return 1;
        }
    }
    // Reached by window and headless runs alike once their frames are over. It closes the
    // recording, and for a replay it reports shots that could not be written or a script line that
    // the game ended too early to play.
    if (!scripted.finish(error)) {
        std::fprintf(stderr, "orchard: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
