// The desktop host: starts the game in a window (or headless), and is the platform side of the
// host bridge: "callGameExit" quits the program.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameTimeLog.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostCalls.h"
#include "game/app/SceneFlow.h"
#include "game/data/GameData.h"
#include "host/HostOptions.h"
#include "host/ScriptedRun.h"

namespace {
std::string resourceRoot() {
    const char* fromEnvironment = std::getenv("ORCHARD_ASSETS");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ORCHARD_ASSET_ROOT;
}
} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "orchard: %s\n%s", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }

    engine::FileUtils::getInstance().setResourceRoot(resourceRoot());
    engine::KeyValueStore::getInstance().setPath(options.saveFile);
    if (options.hint >= 0) {
        engine::KeyValueStore::getInstance().setBoolForKey(GameData::HINT_KEY, options.hint == 1);
    }
    ScriptedRun scripted;
    if (!scripted.prepare(options, error)) {
        std::fprintf(stderr, "orchard: %s\n", error.c_str());
        return 2;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::HostBridge::registerStaticMethod("HostActivity", "callGameExit", [director] { director->end(); });
    if (options.noMusic) {
        setSoundOn(0);
    }
    if (options.systemExit) {
        setShowFrame(0);
    }

    engine::View* view =
        options.headless
            ? static_cast<engine::View*>(engine::HeadlessView::create("Orchard Cascade", 540, 960))
            : static_cast<engine::View*>(engine::WindowView::create("Orchard Cascade", options.renderer));
    if (!view) {
        std::fprintf(stderr, "orchard: could not open a %s view\n", options.headless ? "headless" : "window");
        return 1;
    }
    director->setView(view);
    engine::SdlMixerBackend::Options sound;
    sound.openAfterFirstFrame = true; // the menu shows before the audio device opens
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::SdlMixerBackend>(sound));

    AppDelegate delegate;
    engine::Application app(delegate);
    scripted.attach(app, view);
    if (!app.launch()) {
        std::fprintf(stderr, "orchard: the game did not start\n");
        return 1;
    }
    if (options.level > 0) {
        if (engine::Scene* level = SceneFlow::levelScene(options.level - 1)) {
            director->replaceScene(level);
        } else {
            std::fprintf(stderr, "orchard: level %d is not in data.json\n", options.level);
            return 1;
        }
    }

    if (!options.headless) {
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
    } else {
        app.runFrames(scripted.headlessFrames(options));
        if (!options.screenshot.empty() && !view->saveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "orchard: could not write the screenshot %s\n", options.screenshot.c_str());
            return 1;
        }
    }
    if (!scripted.finish(error)) {
        std::fprintf(stderr, "orchard: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
