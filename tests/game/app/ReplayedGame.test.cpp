// A game recorded as the window records it and played back from the file as a headless replay
// does: the same seed and clock, the same fixed frames, and the touches of the file alone must give
// the same board, score, moves and end screen as the game that was recorded. The game is played to
// the screen of the level's end; frames are drawn only for the end shot, as drawing never changes
// the game.
#include "tests/game/GameFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HeadlessView.h"
#include "engine/platform/InputPlayer.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "game/app/SceneFlow.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/screens/FailView.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/Total.h"
#include "game/ui/NodeTool.h"
#include "tests/engine/support/TestAssets.h"

namespace {

using engine::InputScript;

constexpr std::int64_t SEED = 20'261'224;
constexpr std::int64_t CLOCK = 1'800'000'000;
constexpr int LEVEL = 1;
constexpr int END_SETTLE = 60; // frames between the end screen's arrival and the end shot
constexpr int FRAME_LIMIT = 60 * 180;

// What the end of a game looks like: the board (top row first, '.' no piece), score, moves left,
// the screen of the level's end, and the last frame's picture.
struct EndState {
    std::vector<std::string> board;
    int score = 0;
    int stepLeft = 0;
    int end = -1;        // 0 won, 1 the offer of more moves, 2 failed; -1 none
    std::string picture; // the bytes of the end shot
};

class ReplayedGame : public GameFixture {
protected:
    void TearDown() override {
        app.reset();
        GameFixture::TearDown();
    }

    // A fresh store, the seed and a clock that runs with the frames, a drawing view, and the level
    // opened as `orchard --level` opens it.
    void startRun(std::int64_t seed, std::int64_t clock = CLOCK) {
        engine::Director::getInstance()->reset();
        GameValues::reset();
        engine::KeyValueStore::getInstance().close();
        std::remove(savePath.c_str());
        GameData* progress = GameData::getInstance();
        for (int lesson = 0; lesson < GameData::TEACH_NUM; ++lesson) {
            progress->saveTeachbool(lesson);
        }
        // Bombs bought on the map, so that the level's opening also scatters them at random.
        GameSelect::isBuyReady[2] = true;
        srand48(static_cast<long>(seed));
        NodeTool::setFixedSeed(seed);
        app = std::make_unique<engine::Application>(delegate);
        engine::WallClock::setSource([this, clock] { return clock + app->getFrameCount() / 60; });
        engine::Director::getInstance()->setView(engine::View::createHeadless("Orchard Cascade"));
        ASSERT_TRUE(app->launch());
        engine::Scene* scene = SceneFlow::levelScene(LEVEL - 1);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
    }

    // A swap of two neighbouring pieces of plain colours that makes a line of three, read off the
    // board as a player would; false when none is seen.
    static bool findSwap(const GameRun* run, int& row, int& col, int& toRow, int& toCol) {
        const int rows = run->board().rowNum;
        const int cols = run->board().colNum;
        std::vector<int> types(static_cast<std::size_t>(rows * cols), -1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const SushiSprite* piece = run->board().sushiAt(r, c);
                const int type = piece ? piece->getSuShiIconTypeId() : -1;
                types[static_cast<std::size_t>(r * cols + c)] = type >= 0 && type < 5 ? type : -1;
            }
        }
        auto at = [&](int r, int c) {
            return r < 0 || c < 0 || r >= rows || c >= cols ? -1
                                                            : types[static_cast<std::size_t>(r * cols + c)];
        };
        auto lineThrough = [&](int r, int c) {
            const int type = at(r, c);
            int across = 1;
            int down = 1;
            for (int k = 1; at(r, c - k) == type; ++k) {
                ++across;
            }
            for (int k = 1; at(r, c + k) == type; ++k) {
                ++across;
            }
            for (int k = 1; at(r - k, c) == type; ++k) {
                ++down;
            }
            for (int k = 1; at(r + k, c) == type; ++k) {
                ++down;
            }
            return type >= 0 && (across >= 3 || down >= 3);
        };
        for (row = 0; row < rows; ++row) {
            for (col = 0; col < cols; ++col) {
                for (const int right : {0, 1}) {
                    toRow = row + 1 - right;
                    toCol = col + right;
                    if (at(row, col) < 0 || at(toRow, toCol) < 0) {
                        continue;
                    }
                    std::swap(types[static_cast<std::size_t>(row * cols + col)],
                              types[static_cast<std::size_t>(toRow * cols + toCol)]);
                    const bool makesLine = lineThrough(row, col) || lineThrough(toRow, toCol);
                    std::swap(types[static_cast<std::size_t>(row * cols + col)],
                              types[static_cast<std::size_t>(toRow * cols + toCol)]);
                    if (makesLine) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // From this frame on, frames are drawn in memory (for a shot).
    void drawFromNowOn() {
        view = engine::HeadlessView::create("Orchard Cascade", 540, 960);
        ASSERT_NE(view, nullptr);
        engine::Director::getInstance()->setView(view);
    }

    // Which screen of the level's end the overlay on screen shows: 0 won, 1 the offer of more
    // moves, 2 failed; -1 while the level goes on.
    static int endScreen() {
        int end = -1;
        engine::Scene* top = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : top ? top->getChildren() : std::vector<engine::Node*>{}) {
            if (dynamic_cast<Total*>(child)) {
                end = 0;
            } else if (ShopBuyView::isMoreMovesOffer(child)) {
                end = 1;
            } else if (dynamic_cast<FailView*>(child)) {
                end = 2;
            }
        }
        return end;
    }

    // Plays the level to its end through touches, a swap whenever the board is at rest, recording
    // every touch phase as the window's recorder does; shoots the end screen once it has settled.
    // Returns the frames run.
    int recordGame(const std::string& path) {
        engine::InputRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.open(path, {"a test's game"}, error)) << error;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        int rest = 0;
        int phase = 0; // 0 waiting, 1 down sent, 2 moved
        engine::Vec2 to;
        int shotFrame = -1;
        bool done = false;
        auto touch = [&](int frame, InputScript::Kind kind, engine::Vec2 at) {
            dispatcher->queueTouch(kind == InputScript::Kind::Down   ? engine::TouchPhase::Began
                                   : kind == InputScript::Kind::Move ? engine::TouchPhase::Moved
                                                                     : engine::TouchPhase::Ended,
                                   at);
            InputScript::Event event;
            event.frame = frame;
            event.kind = kind;
            event.location = at;
            recorder.record(event);
        };
        app->setFrameHooks(
            [&](int frame) {
                if (phase > 0) {
                    touch(frame, phase == 1 ? InputScript::Kind::Move : InputScript::Kind::Up, to);
                    phase = phase == 1 ? 2 : 0;
                    return;
                }
                if (shotFrame < 0 && endScreen() >= 0) {
                    shotFrame = frame + END_SETTLE;
                }
                if (frame == shotFrame) {
                    drawFromNowOn();
                    return;
                }
                const GameRun* run = GameRun::gameRun;
                rest = atRest(run) ? rest + 1 : 0;
                int row = 0, col = 0, toRow = 0, toCol = 0;
                if (shotFrame < 0 && rest >= 2 && findSwap(run, row, col, toRow, toCol)) {
                    to = run->board().positionOfItem(toRow, toCol);
                    touch(frame, InputScript::Kind::Down, run->board().positionOfItem(row, col));
                    phase = 1;
                    rest = 0;
                }
            },
            [&](int frame) {
                if (frame == shotFrame) {
                    InputScript::Event shot;
                    shot.frame = frame;
                    shot.kind = InputScript::Kind::Shot;
                    shot.shot = "end.png";
                    EXPECT_TRUE(view->saveScreenshot(folder.path() + "/recorded-end.png"));
                    recorder.record(shot);
                    done = true;
                }
            });
        int frames = 0;
        while (!done && frames < FRAME_LIMIT) {
            app->step();
            ++frames;
        }
        EXPECT_TRUE(done) << "the recorded game did not reach the level's end";
        EXPECT_TRUE(recorder.close(error)) << error;
        app->setFrameHooks(nullptr, nullptr);
        return frames;
    }

    EndState endState(const std::string& picturePath) const {
        EndState state;
        const GameRun* run = GameRun::gameRun;
        EXPECT_NE(run, nullptr);
        if (!run) {
            return state;
        }
        for (int row = run->board().rowNum - 1; row >= 0; --row) {
            std::string line;
            for (int col = 0; col < run->board().colNum; ++col) {
                const SushiSprite* piece = run->board().sushiAt(row, col);
                line += piece ? static_cast<char>('0' + piece->getSuShiIconTypeId()) : '.';
            }
            state.board.push_back(line);
        }
        state.score = GameRun::score;
        state.stepLeft = run->board().stepLeft;
        state.end = endScreen();
        std::ifstream in(picturePath, std::ios::binary);
        state.picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_FALSE(state.picture.empty()) << picturePath << " was not written";
        return state;
    }

    // Plays the recording at path from a fresh start with seed; returns the frames run.
    int replay(const std::string& path, std::int64_t seed, std::int64_t clock = CLOCK) {
        startRun(seed, clock);
        InputScript script;
        std::string error;
        EXPECT_TRUE(script.load(path, error)) << error;
        engine::InputPlayer player(script, folder.path());
        app->setFrameHooks(
            [&](int frame) {
                if (frame == script.getLastFrame()) {
                    drawFromNowOn(); // the frame of the end shot, as in the recording
                }
                player.beforeFrame(frame);
            },
            [&](int frame) { player.afterFrame(frame, view); });
        const int frames = app->runFrames(player.framesNeeded());
        EXPECT_EQ(player.firstUnplayedLine(), 0);
        EXPECT_EQ(player.getFailedShots(), 0);
        app->setFrameHooks(nullptr, nullptr);
        return frames;
    }

    enginetest::TempAssetFolder folder{"replayed-game-test"};
    std::unique_ptr<engine::Application> app;
    engine::View* view = nullptr;
};

TEST_F(ReplayedGame, ARecordingReplaysToTheSameBoardScoreAndEndScreen) {
    const std::string recording = folder.path() + "/game.txt";
    startRun(SEED);
    ASSERT_FALSE(HasFatalFailure());
    const int recordedFrames = recordGame(recording);
    ASSERT_FALSE(HasFatalFailure());
    const EndState recorded = endState(folder.path() + "/recorded-end.png");
    EXPECT_NE(recorded.end, -1) << "the recorded game ended on a screen of the level's end";
    EXPECT_GT(recorded.score, 0);

    EXPECT_EQ(replay(recording, SEED), recordedFrames);
    const EndState replayed = endState(folder.path() + "/end.png");
    EXPECT_EQ(replayed.board, recorded.board);
    EXPECT_EQ(replayed.score, recorded.score);
    EXPECT_EQ(replayed.stepLeft, recorded.stepLeft);
    EXPECT_EQ(replayed.end, recorded.end);
    EXPECT_TRUE(replayed.picture == recorded.picture) << "the end screens differ";

    // The seed alone makes it the same game: every draw the game would seed from the clock is seeded
    // from it, so another clock changes nothing on the board, and another seed ends elsewhere.
    replay(recording, SEED, CLOCK + 86'400 + 17);
    const EndState otherClock = endState(folder.path() + "/end.png");
    EXPECT_EQ(otherClock.board, recorded.board);
    EXPECT_EQ(otherClock.score, recorded.score);
    replay(recording, SEED + 1);
    EXPECT_NE(endState(folder.path() + "/end.png").board, recorded.board);
}

} // namespace
