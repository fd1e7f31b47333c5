// The web host: starts the game in the page's canvas and runs its frames on the browser's animation
// frame. The page's address may fix a run as the desktop's command line does:
//   ?level=N        start on level N
//   ?seed=S&clock=T the random seed, and a wall clock that starts at T and follows the frames
//   ?replay=NAME    play the input script tests/replays/NAME frame for frame (every frame one 1/60 s
//                   step, progress in memory only); its shots are written into the page's file system
//   ?bot=1          the playtest bot plays the level (with ?step=1 its touches are handed to the
//                   page, which makes them with the real mouse)
//   ?step=1         no frames of their own: the page runs them with orchard_step(n), every one a
//                   1/60 s step, progress in memory only
// Every run records its input as an input script in the desktop's format in /recorded.txt.
// What the page reads back: Module.orchardStatus (the first picture's time, the frames, the frame
// times, the replay's end, the bot's outcome and the touches it asks for).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputPlayer.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebGlRenderer.h"
#include "engine/platform/web/WebView.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostCalls.h"
#include "game/app/SceneFlow.h"
#include "tools/playtest/PlaytestBot.h"

namespace {

constexpr int FRAMES_PER_SECOND = 60;

// The value of name in the page's address, or "".
// clang-format off
EM_JS(char*, orchard_query, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return value === null ? 0 : orchardNewString(value);
});
// clang-format on

std::string query(const char* name) {
    char* value = orchard_query(name);
    std::string text = value ? value : "";
    std::free(value);
    return text;
}

// clang-format off
// A frame's work (its update, drawing and presenting) and the time since the frame before it.
EM_JS(void, orchard_report_frame, (int frame, double workMs, double intervalMs, int drawn, int replayDone), {
    var s = Module.orchardStatus;
    if (drawn && s.firstPictureMs === null) {
        s.firstPictureMs = performance.now();
    }
    s.frames = frame + 1;
    s.frameMs.push(workMs);
    s.intervalMs.push(intervalMs);
    if (s.frameMs.length > 36000) {
        s.frameMs.shift();
        s.intervalMs.shift();
    }
    if (replayDone) {
        s.replayDone = true;
    }
});
// clang-format on

// clang-format off
EM_JS(void, orchard_status_init, (), {
    Module.orchardStatus = {firstPictureMs: null, frames: 0, frameMs: [], replayDone: false, ended: false,
                            bot: "", botEnd: null, botTouches: [], intervalMs: []};
});

EM_JS(void, orchard_report_bot, (const char* outcome), { Module.orchardStatus.bot = UTF8ToString(outcome); });

// What the bot read on the won screen, and the swaps it made.
EM_JS(void, orchard_report_bot_end, (int score, int stars, int moves), {
    Module.orchardStatus.botEnd = {score: score, stars: stars, moves: moves};
});

// A touch the bot asks for, for the page to make with the mouse before the next frame.
EM_JS(void, orchard_bot_touch, (int phase, double x, double y), {
    Module.orchardStatus.botTouches.push({phase: ["down", "move", "up", "cancel"][phase], x: x, y: y});
});
// clang-format on

// clang-format off
// The game was quit (the menu's exit): the page says so, as no window closes.
EM_JS(void, orchard_report_ended, (), {
    Module.orchardStatus.ended = true;
    var message = document.getElementById("message");
    if (message) {
        message.textContent = "The game has ended. Reload the page to play again.";
    }
});
// clang-format on

struct Run {
    AppDelegate delegate;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::InputPlayer> player;
    std::unique_ptr<playtest::PlaytestBot> bot;
    engine::InputRecorder recorder;
    engine::WebGlRenderer* renderer = nullptr;
    engine::WebView* view = nullptr;
    bool fixedStep = false;
    bool stepMode = false;
    bool botTouched = false; // the bot asked for a touch in the frame just run
    double last = 0;
    std::int64_t clockStart = 0;
    // A still screen: no frame runs until this time (emscripten_get_now()) or an event of the page.
    double wakeAt = 0;
    int unchangedFrames = 0;
    // The longest step a frame may advance the game by: a stall does not throw everything forward at
    // once, but a wait for a timer counts in full.
    double longestStep = 0.25;
};

Run* theRun = nullptr;

// One frame; false once the game ended.
bool runFrame(Run* run) {
    const double now = emscripten_get_now();
    const double interval = now - run->last;
    double dt = interval / 1000.0;
    run->last = now;
    if (run->fixedStep || !(dt > 0)) {
        dt = 1.0 / FRAMES_PER_SECOND;
    }
    dt = std::min(dt, run->longestStep);
    run->longestStep = 0.25;
    const int number = run->app->getFrameCount();
    const std::uint64_t drawnBefore = run->renderer->getFramesDrawn();
    run->botTouched = false;
    const bool goOn = run->app->step(dt);
    const double took = emscripten_get_now() - now;
    if (run->bot && run->bot->outcome() == playtest::PlaytestBot::Outcome::Playing) {
        const playtest::PlaytestBot::Outcome outcome = run->bot->afterFrame();
        orchard_report_bot(playtest::PlaytestBot::outcomeName(outcome));
        if (outcome != playtest::PlaytestBot::Outcome::Playing) {
            orchard_report_bot_end(run->bot->score(), run->bot->stars(),
                                   static_cast<int>(run->bot->moves().size()));
        }
    }
    const bool replayDone = run->player && run->player->firstUnplayedLine() == 0;
    orchard_report_frame(number, took, interval, run->renderer->getFramesDrawn() > drawnBefore ? 1 : 0,
                         replayDone ? 1 : 0);
    if (!goOn) {
        orchard_report_ended();
    }
    return goOn;
}

// The browser's animation frame. While nothing can change the screen, frames are not run (as the
// desktop's loop waits for an event or a timer): an event of the page or the next timer ends the wait.
// A screen whose only work is per-frame updates is looked at kIdleRate times a second once a few
// frames in a row drew nothing new.
void frame(void* data) {
    auto* run = static_cast<Run*>(data);
    const double now = emscripten_get_now();
    if (run->wakeAt > 0) {
        if (now < run->wakeAt && !run->view->takeWoken()) {
            return;
        }
        run->wakeAt = 0;
    }
    if (!runFrame(run)) {
        emscripten_cancel_main_loop();
        return;
    }
    constexpr int kUnchangedBeforeIdle = 6;
    constexpr double kIdleRate = 4.0;
    engine::Director* director = engine::Director::getInstance();
    run->unchangedFrames = run->renderer->wasFrameSkipped() ? run->unchangedFrames + 1 : 0;
    double idle = director->timeUntilNextChange();
    if (run->unchangedFrames >= kUnchangedBeforeIdle && director->isOnlyUpdating()) {
        idle = std::min(1.0 / kIdleRate, director->getScheduler()->timeUntilNextTimer());
    }
    if (run->fixedStep) {
        idle = 0; // every frame runs, as a replay runs them
    }
    if (idle > director->getAnimationInterval()) {
        const double seconds = std::min(idle, 86400.0);
        run->wakeAt = now + seconds * 1000.0;
        run->longestStep = std::max(0.25, seconds);
        run->view->takeWoken();
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int orchard_frame_count() {
    return theRun && theRun->app ? theRun->app->getFrameCount() : 0;
}

// Runs up to n frames (?step=1), stopping after a frame in which the bot asked for a touch, or once
// the game ended; returns the frames run.
extern "C" EMSCRIPTEN_KEEPALIVE int orchard_step(int n) {
    if (!theRun || !theRun->app || !theRun->stepMode) {
        return 0;
    }
    int ran = 0;
    while (ran < n) {
        ++ran;
        if (!runFrame(theRun) || theRun->botTouched) {
            break;
        }
    }
    return ran;
}

// The whole number the progress holds under key, or -1 when it holds none.
extern "C" EMSCRIPTEN_KEEPALIVE int orchard_stored_integer(const char* key) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    return store.getIntegerForKey(key, -1);
}

// Writes the canvas's last frame as PNG at path in the page's file system; 1 when written.
extern "C" EMSCRIPTEN_KEEPALIVE int orchard_shot(const char* path) {
    return theRun && theRun->view && theRun->view->saveScreenshot(path) ? 1 : 0;
}

int main() {
    orchard_status_init();
    engine::FileUtils::getInstance().setResourceRoot("/assets");
    auto* run = new Run();
    theRun = run;

    const std::string replay = query("replay");
    const std::string seed = query("seed");
    const std::string clock = query("clock");
    const std::string level = query("level");
    run->stepMode = query("step") == "1";
    // The progress lives in the page's storage, under the game's own folder name.
    HostCalls::openProgress("");
    if (run->stepMode) {
        engine::KeyValueStore::getInstance().setPath(engine::KeyValueStore::IN_MEMORY);
        run->fixedStep = true;
    }
    if (!replay.empty()) {
        engine::InputScript script;
        std::string problem;
        if (replay.find('/') != std::string::npos || !script.load("/replays/" + replay, problem)) {
            emscripten_log(EM_LOG_ERROR, "orchard: %s",
                           problem.empty() ? "a replay is named without folders" : problem.c_str());
            return 1;
        }
        mkdir("/shots", 0755);
        run->player = std::make_unique<engine::InputPlayer>(std::move(script), "/shots");
        // A replay starts from no progress and keeps none, as the desktop's replay does.
        engine::KeyValueStore::getInstance().setPath(engine::KeyValueStore::IN_MEMORY);
        run->fixedStep = true;
    }
    if (!clock.empty()) {
        run->clockStart = std::strtoll(clock.c_str(), nullptr, 10);
        run->fixedStep = true;
        engine::WallClock::setSource([run] {
            return run->clockStart + (run->app ? run->app->getFrameCount() : 0) / FRAMES_PER_SECOND;
        });
    }
    if (!seed.empty()) {
        const std::int64_t value = std::strtoll(seed.c_str(), nullptr, 10);
        srand48(static_cast<long>(value));
        HostCalls::fixRandomSeed(value);
    }

    engine::Director* director = engine::Director::getInstance();
    // A page is not closed by the game: the exit dialog's "quit" ends the frames.
    engine::HostBridge::registerStaticMethod("HostActivity", "callGameExit", [director] { director->end(); });
    engine::WebView* view = engine::WebView::create("Orchard Cascade", "#canvas");
    if (!view) {
        return 1;
    }
    run->renderer = view->getWebGlRenderer();
    run->view = view;
    std::string error;
    std::string replayWith = "orchard --headless --replay FILE";
    for (const auto& [option, value] :
         {std::pair<const char*, std::string>{"--seed", seed}, {"--clock", clock}, {"--level", level}}) {
        if (!value.empty()) {
            replayWith += std::string(" ") + option + " " + value;
        }
    }
    if (run->recorder.open("/recorded.txt",
                           {"input of Orchard Cascade in a browser tab", "replay with: " + replayWith},
                           error)) {
        view->setInputObserver([run](const engine::InputScript::Event& heard) {
            engine::InputScript::Event event = heard;
            event.frame = run->app ? run->app->getFrameCount() : 0;
            run->recorder.record(event);
        });
    }
    director->setView(view);
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::WebAudioBackend>());

    run->app = std::make_unique<engine::Application>(run->delegate);
    if (run->player) {
        engine::InputPlayer* player = run->player.get();
        run->app->setFrameHooks([player](int number) { player->beforeFrame(number); },
                                [player, view](int number) { player->afterFrame(number, view); });
    }
    if (!run->app->launch()) {
        emscripten_log(EM_LOG_ERROR, "orchard: the game did not start");
        return 1;
    }
    if (!level.empty()) {
        const int number = std::atoi(level.c_str());
        engine::Scene* scene = number > 0 ? SceneFlow::levelScene(number - 1) : nullptr;
        if (!scene) {
            emscripten_log(EM_LOG_ERROR, "orchard: level %s is not in data.json", level.c_str());
            return 1;
        }
        director->replaceScene(scene);
    }
    if (query("bot") == "1") {
        const std::int64_t botSeed = seed.empty() ? 1 : std::strtoll(seed.c_str(), nullptr, 10);
        run->bot = std::make_unique<playtest::PlaytestBot>(static_cast<std::uint64_t>(botSeed), 1000);
        if (run->stepMode) {
            playtest::PlaytestBot::setTouchSink([run](engine::TouchPhase phase, const engine::Vec2& at) {
                run->botTouched = true;
                orchard_bot_touch(static_cast<int>(phase), at.x, at.y);
            });
        }
        orchard_report_bot("playing");
    }
    // A still screen costs no drawing: a frame like the last is not drawn again.
    if (!run->fixedStep) {
        run->renderer->setSkipUnchangedFrames(true);
    }
    run->last = emscripten_get_now();
    if (!run->stepMode) {
        emscripten_set_main_loop_arg(frame, run, 0, true);
    }
    return 0;
}
