#include "tools/playtest/PlaytestSession.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "game/board/GameRun.h"
#include "game/data/GameData.h"

namespace playtest {
namespace {

std::string resourceRoot() {
    const char* fromEnvironment = std::getenv("ORCHARD_ASSETS");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ORCHARD_ASSET_ROOT;
}

std::string temporarySavePath() {
    const char* folder = std::getenv("TMPDIR");
    // The save lives for one game: in memory (/dev/shm) every commit of the store is not a disk sync.
    const char* fallback = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(folder && *folder ? folder : fallback) + "/orchard-playtest-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return std::string();
    }
    close(fd);
    return path;
}

} // namespace

PlaytestSession::PlaytestSession() = default;

PlaytestSession::~PlaytestSession() {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::KeyValueStore::getInstance().close();
    engine::WallClock::setSource(nullptr);
    engine::HostBridge::reset();
    if (!_savePath.empty()) {
        std::remove(_savePath.c_str());
    }
}

bool PlaytestSession::open(int level, std::int64_t seed, Drawing drawing, std::string& error) {
    _level = level;
    _seed = seed;
    _frames = 0;
    // Headless whatever the caller's environment says: SDL's dummy drivers for the software view.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::FileUtils::getInstance().setResourceRoot(resourceRoot());
    _savePath = temporarySavePath();
    if (_savePath.empty()) {
        error = "could not make a temporary save file";
        return false;
    }
    engine::KeyValueStore::getInstance().setPath(_savePath);
    engine::WallClock::setSource([this] { return _seed + static_cast<std::int64_t>(_frames / 60); });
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
    progress->readAll();
    for (int lesson = 0; lesson < GameData::TEACH_NUM; ++lesson) {
        progress->saveTeachbool(lesson);
    }

    _app = std::make_unique<engine::Application>(_delegate);
    if (!_app->launch()) {
        error = "the game did not start";
        return false;
    }
    return restartLevel(error);
}

bool PlaytestSession::restartLevel(std::string& error) {
    GameRun::curlev = _level - 1;
    engine::Scene* scene = GameRun::createScene();
    if (!scene) {
        error = "level " + std::to_string(_level) + " is not in data.json";
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

bool PlaytestSession::frame() {
    if (!_app) {
        return false;
    }
    const bool goOn = _app->step(1.0 / 60.0);
    ++_frames;
    return goOn;
}

} // namespace playtest
