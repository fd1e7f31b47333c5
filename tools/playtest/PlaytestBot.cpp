#include "tools/playtest/PlaytestBot.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/board/GameRun.h"
#include "game/board/SushiSprite.h"
#include "tools/playtest/BoardInvariants.h"

namespace playtest {
namespace {

std::string cellName(int row, int col) {
    return "(" + std::to_string(row) + "," + std::to_string(col) + ")";
}

std::string swapName(const Swap& swap) {
    return cellName(swap.row, swap.col) + " -> " + cellName(swap.toRow, swap.toCol);
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "  " + line + "\n";
    }
    return text;
}

void queueTouch(engine::TouchPhase phase, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

// The level layer is on screen and its frames run (no overlay pushed over it, no fade).
bool levelOnScreen(const GameRun& run) {
    engine::Director* director = engine::Director::getInstance();
    return !director->isEnded() && !director->isInTransition() && run.getScene() &&
           director->getRunningScene() == run.getScene();
}

} // namespace

PlaytestBot::PlaytestBot(std::uint64_t seed, int maxMoves) : _random(seed), _maxMoves(maxMoves) {}

const char* PlaytestBot::outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Playing:
        return "playing";
    case Outcome::MovesUsedUp:
        return "moves used up";
    case Outcome::MaxMovesPlayed:
        return "all asked swaps played";
    case Outcome::NoMove:
        return "no move";
    case Outcome::LevelEnded:
        return "level ended";
    case Outcome::Failed:
        return "failed";
    }
    return "?";
}

int PlaytestBot::totalRemoved() const {
    int total = 0;
    for (const MoveReport& move : _moves) {
        total += move.removed;
    }
    return total;
}

int PlaytestBot::deepestCascade() const {
    int deepest = 0;
    for (const MoveReport& move : _moves) {
        deepest = std::max(deepest, move.cascade);
    }
    return deepest;
}

// splitmix64: a fixed, portable sequence from the seed, apart from the game's own lrand48 stream.
std::uint64_t PlaytestBot::nextRandom() {
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool PlaytestBot::atRest(const GameRun& run) {
    if (!run.isReady || !run.canTouch || run.needRefill || run.isJiangLi || !run.matrix) {
        return false;
    }
    for (int i = 0; i < run.rowNum * run.colNum; ++i) {
        const SushiSprite* piece = run.matrix[i];
        if (piece && (piece->getNumberOfRunningActions() > 0 || piece->getIsNeedRemove())) {
            return false;
        }
    }
    return true;
}

// Pieces leave `matrix` only by removal, and every new piece arrives on the layer after all that
// were there, so the removals of a frame are the pieces of the last frame plus the newcomers minus
// the pieces now.
void PlaytestBot::watchPieces(const GameRun& run) {
    int count = 0;
    int newcomers = 0;
    std::uint64_t latest = _lastArrival;
    bool anyMarked = false;
    if (run.matrix) {
        for (int i = 0; i < run.rowNum * run.colNum; ++i) {
            if (const SushiSprite* piece = run.matrix[i]) {
                ++count;
                const std::uint64_t arrival = piece->getOrderOfArrival();
                if (arrival > _lastArrival) {
                    ++newcomers;
                    latest = std::max(latest, arrival);
                }
                anyMarked = anyMarked || piece->getIsNeedRemove();
            }
        }
    }
    if (_phase == Phase::Settling || _phase == Phase::TouchEnded || _phase == Phase::Ending) {
        _current.removed += std::max(0, _lastCount + newcomers - count);
        // Marks appear all at once in a match pass and are gone before the next one can run.
        if (anyMarked && !_anyMarked) {
            ++_current.cascade;
        }
    }
    _lastCount = count;
    _lastArrival = latest;
    _anyMarked = anyMarked;
}

void PlaytestBot::fail(const GameRun* run, const std::string& what) {
    _failure = what;
    if (!_failure.empty() && _failure.back() != '\n') {
        _failure += '\n';
    }
    if (run) {
        _failure += describeBoard(*run);
    }
    finish(Outcome::Failed);
}

PlaytestBot::Outcome PlaytestBot::afterFrame() {
    if (_phase == Phase::Done) {
        return _outcome;
    }
    GameRun* run = GameRun::gameRun;
    if (!run) {
        fail(nullptr, "the level layer is gone (GameRun::gameRun is null)");
        return _outcome;
    }
    ++_framesInPhase;
    // Only failures name the move, so the name is made only for them.
    const auto moveName = [this] { return "move " + std::to_string(_moves.size() + 1); };

    std::vector<std::string> broken;
    if (_checkEveryFrame) {
        broken = checkBoardStructure(*run);
        if (!broken.empty() && run->matrix) {
            fail(run, "the board broke during " + moveName() + ":\n" + joinLines(broken));
            return _outcome;
        }
    }
    watchPieces(*run);
    const bool onScreen = levelOnScreen(*run);
    _restFrames = atRest(*run) ? _restFrames + 1 : 0;
    // Two frames at rest in a row: the second frame's match pass ran on a still board and found nothing.
    const bool settled = _restFrames >= 2;

    switch (_phase) {
    case Phase::Opening:
        if (settled) {
            decide(*run);
        } else if (_framesInPhase > kOpeningLimitFrames) {
            fail(run, "the level did not take input within " + std::to_string(kOpeningLimitFrames / 60) +
                          " s of its start");
        }
        break;
    case Phase::TouchBegan:
        if (run->firstSushi != _firstPiece) {
            fail(run, moveName() + " " + swapName(_current.swap) + ": the touch did not pick the piece");
            break;
        }
        queueTouch(engine::TouchPhase::Moved, run->positionOfItem(_current.swap.toRow, _current.swap.toCol));
        _phase = Phase::TouchMoved;
        _framesInPhase = 0;
        break;
    case Phase::TouchMoved: {
        const Swap& s = _current.swap;
        const bool exchanged =
            run->sushiAt(s.row, s.col) == _secondPiece && run->sushiAt(s.toRow, s.toCol) == _firstPiece;
        if (!exchanged) {
            fail(run, moveName() + " " + swapName(s) + " makes a line but the level did not let it stand");
            break;
        }
        if (run->stepLeft != _stepLeftBefore - 1) {
            fail(run, moveName() + " " + swapName(s) + " stood but moves left went from " +
                          std::to_string(_stepLeftBefore) + " to " + std::to_string(run->stepLeft));
            break;
        }
        queueTouch(engine::TouchPhase::Ended, run->positionOfItem(s.toRow, s.toCol));
        _phase = Phase::TouchEnded;
        break;
    }
    case Phase::TouchEnded:
        _phase = Phase::Settling;
        break;
    case Phase::Settling:
        if (settled || (!onScreen && _restFrames > 0)) {
            _current.stepLeft = run->stepLeft;
            _moves.push_back(_current);
            if (_reporter) {
                _reporter(_current);
            }
            if (!onScreen) {
                broken = checkSettledBoard(*run);
                if (!broken.empty()) {
                    fail(run, "after " + moveName() + ":\n" + joinLines(broken));
                } else {
                    finish(Outcome::LevelEnded);
                }
                break;
            }
            decide(*run);
        } else if (run->isJiangLi) {
            _current.stepLeft = run->stepLeft;
            _moves.push_back(_current);
            if (_reporter) {
                _reporter(_current);
            }
            _phase = Phase::Ending;
            _framesInPhase = 0;
        } else if (_framesInPhase > kBusyLimitFrames) {
            fail(run, moveName() + " " + swapName(_current.swap) + ": the board stayed busy for more than " +
                          std::to_string(kBusyLimitFrames / 60) + " s");
        }
        break;
    case Phase::Ending:
        // The level's closing sweep runs on its own; the level ends when its screen gives way.
        if (!onScreen || (settled && !run->isJiangLi)) {
            if (_restFrames > 0 || settled) {
                broken = checkSettledBoard(*run);
                if (!broken.empty()) {
                    fail(run, "at the end of the level:\n" + joinLines(broken));
                    break;
                }
            }
            finish(Outcome::LevelEnded);
        } else if (_framesInPhase > 6 * kBusyLimitFrames) {
            fail(run, "the end of the level did not finish within " + std::to_string(kBusyLimitFrames / 10) +
                          " s");
        }
        break;
    case Phase::Done:
        break;
    }
    return _outcome;
}

void PlaytestBot::decide(GameRun& run) {
    const std::string after = _moves.empty() ? "at the start" : "after move " + std::to_string(_moves.size());
    const std::vector<std::string> broken = checkSettledBoard(run);
    if (!broken.empty()) {
        fail(&run, "the settled board breaks its invariants " + after + ":\n" + joinLines(broken));
        return;
    }
    if (run.stepLeft <= 0) {
        finish(Outcome::MovesUsedUp);
        return;
    }
    if (static_cast<int>(_moves.size()) >= _maxMoves) {
        finish(Outcome::MaxMovesPlayed);
        return;
    }
    std::string disagreement;
    const std::vector<Swap> swaps = findLineSwaps(run, &disagreement);
    if (!disagreement.empty()) {
        fail(&run, "the line finders disagree with the rule of a line " + after + ": " + disagreement);
        return;
    }
    if (swaps.empty()) {
        finish(Outcome::NoMove);
        return;
    }
    Swap swap = swaps[static_cast<std::size_t>(nextRandom() % swaps.size())];
    if (nextRandom() & 1u) {
        std::swap(swap.row, swap.toRow);
        std::swap(swap.col, swap.toCol);
    }
    _current = MoveReport{};
    _current.number = static_cast<int>(_moves.size()) + 1;
    _current.swap = swap;
    _firstPiece = run.sushiAt(swap.row, swap.col);
    _secondPiece = run.sushiAt(swap.toRow, swap.toCol);
    _stepLeftBefore = run.stepLeft;
    queueTouch(engine::TouchPhase::Began, run.positionOfItem(swap.row, swap.col));
    _phase = Phase::TouchBegan;
    _framesInPhase = 0;
    _restFrames = 0;
}

} // namespace playtest
