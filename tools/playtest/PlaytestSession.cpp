/*
 * Hosts the real game inside the process without a window and steps it at a fixed rate. open() and
 * openMenu() share one start-up, which points the engine's process-wide objects (director, store,
 * clock, audio, host bridge) at this session and launches the game; open() then puts its level on
 * the stage. After that the caller drives everything through frame(). The destructor gives the
 * shared objects back, so sessions in one process have to follow one another, not overlap.
 */
#include "tools/playtest/PlaytestSession.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/Scene.h"
#include "game/level/GameRun.h"
#include "game/data/GameData.h"
#include "game/screens/GameValues.h"

namespace playtest {
namespace {

std::string resourceRoot() {
    // A variable that is set but empty counts as not set, and the built-in root is used.
    const char* fromEnvironment = std::getenv("ORCHARD_ASSETS");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ORCHARD_ASSET_ROOT;
}

} // namespace

PlaytestSession::PlaytestSession() = default;

std::string PlaytestSession::assetRoot() {
    return resourceRoot();
}

PlaytestSession::~PlaytestSession() {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::KeyValueStore::getInstance().close();
    // The clock's source captures this session, so it has to go before the session does.
    engine::WallClock::setSource(nullptr);
    engine::HostBridge::reset();
    // An in-memory game has an empty path and no file to remove; a save opened by openMenu() is
    // kept for the next run.
    if (!_savePath.empty() && !_keepSave) {
        std::remove(_savePath.c_str());
    }
}

bool PlaytestSession::open(int level, std::int64_t seed, Drawing drawing, std::string& error) {
    _level = level;
    // A game's progress goes with the game: the store lives in memory, and no file is written.
    if (!start(seed, drawing, std::string(), true, error)) {
        return false;
    }
    return restartLevel(error);
}

bool PlaytestSession::openMenu(const std::string& savePath, std::int64_t seed, std::string& error) {
    // Set before start(), so the save file survives even a start that fails.
    _keepSave = true;
    return start(seed, Drawing::None, savePath, false, error);
}

bool PlaytestSession::start(std::int64_t seed, Drawing drawing, const std::string& savePath, bool lessonsSeen,
                            std::string& error) {
    _seed = seed;
    _frames = 0;
    _clockOffset = 0;
    // Headless whatever the caller's environment says: SDL's dummy drivers for the software view.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::Director* director = engine::Director::getInstance();
    // Clears what an earlier session in this process left in the director and the game's values.
    director->reset();
    GameValues::reset();
    engine::FileUtils::getInstance().setResourceRoot(resourceRoot());
    _savePath = savePath;
    engine::KeyValueStore::getInstance().setPath(_savePath.empty() ? engine::KeyValueStore::IN_MEMORY
                                                                   : _savePath);
    // Game time depends on the seed and the frame count alone, never on the real clock: with seed
    // 7, frame 150 reads 7 + 0 + 2 = 9 seconds.
    engine::WallClock::setSource(
        [this] { return _seed + _clockOffset + static_cast<std::int64_t>(_frames / 60); });
    srand48(static_cast<long>(seed));
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::RecordingBackend>());
    engine::HostBridge::registerStaticMethod("HostActivity", "callGameExit", [director] { director->end(); });

    engine::View* view = nullptr;
    if (drawing == Drawing::Software) {
        view = engine::HeadlessView::create("Orchard Cascade", 540, 960);
    } else {
        view = engine::View::createHeadless("Orchard Cascade");
    }
    if (!view) {
        error = "could not make the headless view";
        return false;
    }
    director->setView(view);

    GameData* progress = GameData::getInstance();
    // Only a game opened on a level marks its lessons as seen; from the menu the save file
    // decides.
    if (lessonsSeen && !_lessonsPending) {
        for (int lesson = 0; lesson < GameData::TEACH_NUM; ++lesson) {
            progress->saveTeachbool(lesson);
        }
    }
    for (int prop = 0; prop < GameData::PROP_NUM; ++prop) {
        // Passes the difference to the wanted number: with 5 wanted, a saved 2 gives 3 and a saved
        // 9 gives -4.
        progress->savePropNum(prop, _propsOwned - progress->getPropNum(prop));
    }

    // Launched last, so the game finds its view, store, clock, lessons and props in place.
    _app = std::make_unique<engine::Application>(_delegate);
    if (!_app->launch()) {
        error = "the game did not start";
        return false;
    }
    return true;
}

bool PlaytestSession::restartLevel(std::string& error) {
    // Levels count from 1 outside and from 0 in the game; createScene() takes no level, so this is
    // set first.
    GameRun::curlev = _level - 1;
    engine::Scene* scene = GameRun::createScene();
    if (!scene) {
        error = "level " + std::to_string(_level) + " is not in data.json";
        return false;
    }
    // The overlays of the level's end come off first, so that the new level replaces the old one
    // and nothing of it stays behind in the scene stack.
    engine::Director* director = engine::Director::getInstance();
    // The size is read once: a stack of three is popped twice, leaving one scene to replace.
    for (std::size_t depth = director->getSceneStackSize(); depth > 1; --depth) {
        director->popScene();
    }
    director->replaceScene(scene);
    return true;
}

bool PlaytestSession::frame() {
    if (!_app) {
        return false;
    }
    // Each step lasts a sixtieth of a second however long it really takes, in keeping with the 60
    // frames to a second of the clock above. The last frame is counted too, even when the step
    // says to stop.
    const bool goOn = _app->step(1.0 / 60.0);
    ++_frames;
    return goOn;
}

} // namespace playtest
