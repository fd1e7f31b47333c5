#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/AppDelegate.h"

namespace engine {
class Application;
}

namespace playtest {

// The whole game, run by a tool the way the tests run it: no display (or the software renderer), the
// recording audio backend, a temporary save file, and a wall clock that reads seed + elapsed game
// seconds, so that a run with the same seed is the same run. Frames are fixed steps of 1/60 s.
// One session at a time: it sets the engine's process-wide state and restores it when destroyed.
class PlaytestSession {
public:
    enum class Drawing {
        None,     // update only: the view has no renderer
        Software, // every frame drawn by the software renderer into memory
    };

    PlaytestSession();
    ~PlaytestSession();
    // The asset folder the sessions play from ($ORCHARD_ASSETS, or the build's own).
    static std::string assetRoot();
    PlaytestSession(const PlaytestSession&) = delete;
    PlaytestSession& operator=(const PlaytestSession&) = delete;

    // What the game's progress holds before play: n of each prop, and whether the lessons are still
    // to be given (by default they are recorded as seen). Set before open.
    void setPropsOwned(int n) { _propsOwned = n; }
    void setLessonsPending(bool pending) { _lessonsPending = pending; }
    // Starts the game and opens level (1..75, as players count) straight away, as the host's
    // --level does, with its progress in a store in memory that goes with the session. Unless lessons
    // are pending they are recorded as seen there, so every level opens on its ordinary board and no
    // lesson holds the touches. False, with a message, on failure.
    bool open(int level, std::int64_t seed, Drawing drawing, std::string& error);
    // Starts the game on its menu with the progress in savePath, which stays after the session, and
    // the lessons as the progress has them: a campaign played from the menu.
    bool openMenu(const std::string& savePath, std::int64_t seed, std::string& error);
    // Moves the wall clock on, as time passing while the game is closed.
    void advanceClock(std::int64_t seconds) { _clockOffset += seconds; }
    // Opens the same level again, from the start, in a new level scene.
    bool restartLevel(std::string& error);
    // One frame of 1/60 s; false once the game has ended.
    bool frame();
    std::uint64_t frames() const { return _frames; }
    double gameSeconds() const { return static_cast<double>(_frames) / 60.0; }

private:
    // savePath empty: the progress lives in memory.
    bool start(std::int64_t seed, Drawing drawing, const std::string& savePath, bool lessonsSeen,
               std::string& error);

    AppDelegate _delegate;
    std::unique_ptr<engine::Application> _app;
    std::string _savePath;
    int _level = 0;
    std::int64_t _seed = 0;
    std::uint64_t _frames = 0;
    std::int64_t _clockOffset = 0;
    bool _keepSave = false;
    int _propsOwned = 0;
    bool _lessonsPending = false;
};

} // namespace playtest
