#include "host/ScriptedRun.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "engine/base/KeyValueStore.h"
#include "engine/base/TemporaryFile.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputPlayer.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/WindowView.h"
#include "game/app/HostCalls.h"
#include "host/HostOptions.h"

namespace {

constexpr int FRAMES_PER_SECOND = 60;

// The replay's temporary store and its journal, for a signal that ends the run: the handler may
// only use what is safe in a signal, so the names are kept ready in fixed buffers.
char temporaryStorePath[4096];
char temporaryJournalPath[4096 + 8];

void removeTemporaryStoreAndDie(int signal) {
    unlink(temporaryStorePath);
    unlink(temporaryJournalPath);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// SIGTERM, SIGINT and SIGHUP end the run as before, but without leaving the temporary store behind.
void removeTemporaryStoreOnSignals(const std::string& path) {
    const std::string journal = path + "-journal";
    if (journal.size() >= sizeof temporaryJournalPath) {
        return;
    }
    std::memcpy(temporaryStorePath, path.c_str(), path.size() + 1);
    std::memcpy(temporaryJournalPath, journal.c_str(), journal.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeTemporaryStoreAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

ScriptedRun::ScriptedRun() = default;

ScriptedRun::~ScriptedRun() {
    // Nothing may call back into this object once it is gone (the clock outlives main's scope).
    if (_ownsClock) {
        engine::WallClock::setSource(nullptr);
    }
    if (_window) {
        _window->setInputObserver(nullptr);
    }
    if (!_temporaryStore.empty()) {
        engine::KeyValueStore::getInstance().close();
        std::remove(_temporaryStore.c_str());
    }
}

bool ScriptedRun::prepare(const HostOptions& options, std::string& error) {
    if (!options.replayFile.empty()) {
        engine::InputScript script;
        if (!script.load(options.replayFile, error)) {
            return false;
        }
        _player = std::make_unique<engine::InputPlayer>(std::move(script));
        _replayFile = options.replayFile;
        if (options.saveFile.empty()) {
            _temporaryStore = engine::TemporaryFile::create("orchard-replay-");
            if (_temporaryStore.empty()) {
                error = "no temporary progress store could be made for the replay; name one with --save";
                return false;
            }
            engine::KeyValueStore::getInstance().setPath(_temporaryStore);
            removeTemporaryStoreOnSignals(_temporaryStore);
        }
    }
    // A recording names the seed and the clock it ran with, so that it can always be replayed.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const bool recording = !options.recordFile.empty();
    const bool fixSeed = options.hasSeed || recording;
    const std::int64_t seed = options.hasSeed ? options.seed : now;
    if (options.hasClock || recording) {
        _clockStart = options.hasClock ? options.clock : now;
        _ownsClock = true;
        engine::WallClock::setSource([this] { return _clockStart + frameCount() / FRAMES_PER_SECOND; });
    }
    if (fixSeed) {
        srand48(static_cast<long>(seed));
        HostCalls::fixRandomSeed(seed);
    }
    if (recording) {
        std::string replay = "orchard --headless --replay FILE --seed " + std::to_string(seed) + " --clock " +
                             std::to_string(_clockStart);
        if (options.level > 0) {
            replay += " --level " + std::to_string(options.level);
        }
        const std::string progress =
            options.saveFile.empty() ? "the player's own" : "--save " + options.saveFile;
        const std::vector<std::string> header = {
            "input of Orchard Cascade, one event a line (docs/input-scripts.md)",
            "replay with: " + replay,
            "from the progress this run started with (" + progress + ")",
        };
        if (!_recorder.open(options.recordFile, header, error)) {
            return false;
        }
    }
    return true;
}

void ScriptedRun::attach(engine::Application& app, engine::View* view) {
    _app = &app;
    // A clock that follows the frames, and a recording that names them, need every frame to run as
    // one step of the frame interval: the window then never waits out a still screen.
    app.setFixedStep(_ownsClock);
    if (_player) {
        engine::InputPlayer* player = _player.get();
        app.setFrameHooks([player](int frame) { player->beforeFrame(frame); },
                          [player, view](int frame) { player->afterFrame(frame, view); });
        return;
    }
    auto* window = dynamic_cast<engine::WindowView*>(view);
    if (!_recorder.isOpen() || !window) {
        return;
    }
    _window = window;
    // F12 asks for a shot; it is taken once the frame it falls in is drawn, as a replay takes it.
    window->setInputObserver([this](const engine::InputScript::Event& heard) {
        if (heard.kind == engine::InputScript::Kind::Shot) {
            _shotPending = true;
            return;
        }
        engine::InputScript::Event event = heard;
        event.frame = _app->getFrameCount();
        _recorder.record(event);
    });
    app.setFrameHooks(nullptr, [this, window](int frame) {
        if (!_shotPending) {
            return;
        }
        _shotPending = false;
        engine::InputScript::Event event;
        event.kind = engine::InputScript::Kind::Shot;
        event.frame = frame;
        event.shot = "shot-" + std::to_string(frame) + ".png";
        if (window->saveScreenshot(event.shot)) {
            std::fprintf(stderr, "orchard: wrote %s (frame %d)\n", event.shot.c_str(), frame);
            _recorder.record(event);
        }
    });
}

int ScriptedRun::headlessFrames(const HostOptions& options) const {
    if (!_player) {
        return options.frames;
    }
    const int needed = _player->framesNeeded();
    return options.framesGiven ? std::max(options.frames, needed) : std::max(needed, 1);
}

bool ScriptedRun::finish(std::string& error) {
    bool ok = true;
    std::string message;
    if (!_recorder.close(message)) {
        error = message;
        ok = false;
    }
    if (_player) {
        if (_player->getFailedShots() > 0) {
            error = _replayFile + ": " + std::to_string(_player->getFailedShots()) +
                    " of its shots could not be written";
            ok = false;
        }
        if (const int line = _player->firstUnplayedLine()) {
            error = _replayFile + ":" + std::to_string(line) + ": the game ended in frame " +
                    std::to_string(frameCount() - 1) + ", before this line could be played";
            ok = false;
        }
    }
    return ok;
}

std::int64_t ScriptedRun::frameCount() const {
    return _app ? _app->getFrameCount() : 0;
}
