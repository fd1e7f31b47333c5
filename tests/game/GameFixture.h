/*
 * Prepares the engine's shared singletons for each test, then drives the game one fixed frame at a
 * time. Input helpers queue an event on the dispatcher and run a frame so that it is delivered; a
 * test then looks at the running scene, the board, the recorded audio or the collected messages.
 * Time does not pass by itself: frames come only from the helpers, and the wall clock moves only
 * when now is changed. A derived fixture that overrides TearDown has to call this one too.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostBridge.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/audio/Audio.h"
#include "game/board/SushiSprite.h"
#include "game/level/GameRun.h"
#include "game/screens/GameSelect.h"
#include "game/screens/GameValues.h"
#include "game/screens/MenuLayer.h"

// The whole game, headless: the baked assets, a temporary save file, the recording audio backend,
// a wall clock the test sets, and the host's quit call counted instead of quitting.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::HostBridge::reset();
        engine::Log::resetOnce();
        // The sink, the clock and the quit callback all capture this fixture, which lives for one
        // test only, so TearDown has to unhook them.
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        engine::FileUtils::getInstance().setResourceRoot(ORCHARD_ASSET_ROOT);
        engine::FileUtils::getInstance().setSearchPaths({"w540"});
        // The process id too: the whole test program runs beside the single tests.
        savePath = ::testing::TempDir() + "orchard-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite";
        // Clears a file left by an earlier process that had the same id, so the game starts
        // without saved progress.
        std::remove(savePath.c_str());
        engine::KeyValueStore::getInstance().setPath(savePath);
        // now is read at each call, so a test moves the clock by assigning to it.
        engine::WallClock::setSource([this] { return now; });
        auto backend = std::make_unique<engine::RecordingBackend>();
        // Taken before the move, since backend is empty afterwards. The pointer only borrows;
        // ownership passes to the audio engine.
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        engine::HostBridge::registerStaticMethod("HostActivity", "callGameExit", [this] { ++hostQuits; });

        GameValues::reset();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance().setBackend(nullptr);
        engine::KeyValueStore::getInstance().close();
        engine::WallClock::setSource(nullptr);
        engine::Log::setSink(nullptr);
        engine::HostBridge::reset();
        // Comes after the store is closed, so the file is no longer in use when it is deleted.
        std::remove(savePath.c_str());
    }

    void launch() {
        // A failed ASSERT leaves only this function, so a caller that must not go on has to check
        // HasFatalFailure.
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->mainLoop(FRAME);
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where plain
    // truncation would run 19.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    // The first child of the running scene, as the layer type the test expects.
    template <class T> T* runningLayer() const {
        // Gives null when there is no scene, when it has no children, or when its first child is
        // of another type.
        engine::Scene* scene = running();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // Takes two frames, so the game sees the finger down for one frame before it goes up.
    void tap(const engine::Vec2& at) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->queueTouch(engine::TouchPhase::Began, at);
        frames(1);
        dispatcher->queueTouch(engine::TouchPhase::Ended, at);
        frames(1);
    }
    // A finger down at from, then moved to to, each delivered in a frame of its own.
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->queueTouch(engine::TouchPhase::Began, from);
        frames(1);
        dispatcher->queueTouch(engine::TouchPhase::Moved, to);
        frames(1);
    }
    // Ends the touch that drag leaves down.
    void lift(const engine::Vec2& at) {
        engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, at);
        frames(1);
    }
    // The board takes input, and nothing on it is moving, marked or owed.
    static bool atRest(const Board& board) {
        if (!board.isReady || !board.canTouch || board.needRefill || !board.matrix) {
            return false;
        }
        // matrix is one flat array of rowNum * colNum cells. An empty cell is null and counts as
        // at rest.
        for (int i = 0; i < board.rowNum * board.colNum; ++i) {
            const SushiSprite* piece = board.matrix[i];
            if (piece && (piece->getNumberOfRunningActions() > 0 || piece->getIsNeedRemove())) {
                return false;
            }
        }
        return true;
    }
    // A null run counts as not at rest, so this can be polled before a level exists.
    static bool atRest(const GameRun* run) { return run && atRest(run->board()); }
    void backKey() {
        engine::Director::getInstance()->getEventDispatcher()->queueKeyReleased(engine::KeyCode::Back);
        frames(1);
    }

    AppDelegate delegate;
    engine::RecordingBackend* audio = nullptr;
    std::vector<std::string> messages;
    std::string savePath;
    std::int64_t now = 1'800'000'000;
    int hostQuits = 0;
};
