#include "tools/playtest/PlaytestBot.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/level/GameRun.h"
#include "engine/ui/Widget.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/screens/FailView.h"
#include "game/data/GameData.h"
#include "game/data/GoalKinds.h"
#include "game/level/Boss.h"
#include "game/level/Teach.h"
#include "game/screens/ShopBuyView.h"
#include "game/screens/Total.h"
#include "game/ui/LayoutTags.h"
#include "tools/playtest/BoardInvariants.h"

namespace playtest {
namespace {

// A block that holds a piece over soil (ice holds none): a line through the piece clears the soil,
// or its frame first.
bool isSoil(BlockType kind) {
    return blockKind(kind).soil && !blockKind(kind).ice;
}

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

PlaytestBot::TouchSink& touchSink() {
    static PlaytestBot::TouchSink sink;
    return sink;
}

void queueTouch(engine::TouchPhase phase, const engine::Vec2& at) {
    if (touchSink()) {
        touchSink()(phase, at);
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

// The level layer is on screen and its frames run (no overlay pushed over it, no fade).
bool levelOnScreen(const GameRun& run) {
    engine::Director* director = engine::Director::getInstance();
    return !director->isEnded() && !director->isInTransition() && run.getScene() &&
           director->getRunningScene() == run.getScene();
}

enum class EndScreen { None, Won, MoreMoves, Failed };

// The latest screen of the level's end in the overlay on screen, if one shows, and which it is.
engine::Node* endScreen(EndScreen* kind) {
    engine::Scene* top = engine::Director::getInstance()->getRunningScene();
    engine::Node* found = nullptr;
    *kind = EndScreen::None;
    for (engine::Node* child : top ? top->getChildren() : std::vector<engine::Node*>{}) {
        // The latest added wins: a declined offer leaves the failed screen on top of it.
        if (dynamic_cast<Total*>(child)) {
            found = child;
            *kind = EndScreen::Won;
        } else if (ShopBuyView::isMoreMovesOffer(child)) {
            found = child;
            *kind = EndScreen::MoreMoves;
        } else if (dynamic_cast<FailView*>(child)) {
            found = child;
            *kind = EndScreen::Failed;
        }
    }
    return found;
}

EndScreen endScreenShown() {
    EndScreen kind = EndScreen::None;
    endScreen(&kind);
    return kind;
}

// Where a button of a screen's layout is on screen, or false when the screen has no such button.
bool buttonCentre(engine::Node& screen, int tag, engine::Vec2& at) {
    for (engine::Node* layout : screen.getChildren()) {
        if (engine::Node* button = layout->getChildByTag(tag)) {
            at = layout->convertToWorldSpace(button->getPosition());
            return true;
        }
    }
    return false;
}

// Frames an end panel is given to pop in before the bot touches it.
constexpr int kPanelSettleFrames = 30;

} // namespace

void PlaytestBot::setTouchSink(TouchSink sink) {
    touchSink() = std::move(sink);
}

PlaytestBot::PlaytestBot(std::uint64_t seed, int maxMoves, int offersToTake)
    : _random(seed), _maxMoves(maxMoves), _offersToTake(offersToTake) {}

const char* PlaytestBot::outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Playing:
        return "playing";
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    case Outcome::MaxMovesPlayed:
        return "all asked swaps played";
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
    // Goal credits still in flight may yet meet the goals and start the bonus sweep, which takes no
    // touch: the board is not at rest until they have arrived (or the level has ended, and its end
    // screen holds them still).
    if (!run.board().isReady || !run.board().canTouch || run.board().needRefill || run.isJiangLi ||
        run.isEatBeanRun || !run.board().matrix || (run.goalCreditsInFlight > 0 && !run.isLevelOver)) {
        return false;
    }
    for (int i = 0; i < run.board().rowNum * run.board().colNum; ++i) {
        const SushiSprite* piece = run.board().matrix[i];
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
    if (run.board().matrix) {
        for (int i = 0; i < run.board().rowNum * run.board().colNum; ++i) {
            if (const SushiSprite* piece = run.board().matrix[i]) {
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
            // A long cascade, or a long run of bonus waves, is progress, not a hang: the busy limits
            // count from the latest match pass.
            if (_phase == Phase::Settling || _phase == Phase::Ending) {
                _framesInPhase = 0;
            }
        }
    } else if (_phase == Phase::PropSettling && anyMarked && !_anyMarked) {
        _framesInPhase = 0; // the cascade a prop set off, also progress
    }
    _lastCount = count;
    _lastArrival = latest;
    _anyMarked = anyMarked;
}

bool PlaytestBot::cellsChanged(const GameRun& level) {
    const Board& board = level.board();
    const std::size_t cells = board.matrix && board.blockMatrix && board.rowNum > 0 && board.colNum > 0
                                  ? static_cast<std::size_t>(board.rowNum * board.colNum)
                                  : 0;
    if (cells == 0) {
        _piecesSeen.clear();
        _blocksSeen.clear();
        return true; // no board: the check names it
    }
    // Two flat comparisons of the grids with their copies: most frames change neither.
    if (_piecesSeen.size() == cells && _blocksSeen.size() == cells &&
        std::memcmp(_piecesSeen.data(), board.matrix, cells * sizeof(SushiSprite*)) == 0 &&
        std::memcmp(_blocksSeen.data(), board.blockMatrix, cells * sizeof(GridSprite*)) == 0) {
        return false;
    }
    _piecesSeen.assign(board.matrix, board.matrix + cells);
    _blocksSeen.assign(board.blockMatrix, board.blockMatrix + cells);
    return true;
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
    if (_checkEveryFrame && cellsChanged(*run)) {
        broken = checkBoardStructure(*run);
        if (!broken.empty() && run->board().matrix) {
            fail(run, "the board broke during " + moveName() + ":\n" + joinLines(broken));
            return _outcome;
        }
    }
    watchPieces(*run);
    watchGoals(*run);
    const bool onScreen = levelOnScreen(*run);
    _restFrames = atRest(*run) ? _restFrames + 1 : 0;
    // Two frames at rest in a row: the second frame's match pass ran on a still board and found nothing.
    const bool settled = _restFrames >= 2;

    switch (_phase) {
    case Phase::Opening:
        if (closeBossOffer(*run)) {
            break;
        }
        if (settled) {
            decide(*run);
        } else if (_framesInPhase > kOpeningLimitFrames) {
            fail(run, "the level did not take input within " + std::to_string(kOpeningLimitFrames / 60) +
                          " s of its start");
        }
        break;
    case Phase::TouchBegan:
        if (run->board().firstSushi != _firstPiece) {
            fail(run, moveName() + " " + swapName(_current.swap) + ": the touch did not pick the piece");
            break;
        }
        queueTouch(engine::TouchPhase::Moved,
                   run->board().positionOfItem(_current.swap.toRow, _current.swap.toCol));
        _phase = Phase::TouchMoved;
        _framesInPhase = 0;
        break;
    case Phase::TouchMoved: {
        const Swap& s = _current.swap;
        const bool exchanged = run->board().sushiAt(s.row, s.col) == _secondPiece &&
                               run->board().sushiAt(s.toRow, s.toCol) == _firstPiece;
        if (!exchanged) {
            fail(run, moveName() + " " + swapName(s) + " makes a line but the level did not let it stand");
            break;
        }
        if (run->board().stepLeft != _stepLeftBefore - 1) {
            fail(run, moveName() + " " + swapName(s) + " stood but moves left went from " +
                          std::to_string(_stepLeftBefore) + " to " + std::to_string(run->board().stepLeft));
            break;
        }
        queueTouch(engine::TouchPhase::Ended, run->board().positionOfItem(s.toRow, s.toCol));
        _phase = Phase::TouchEnded;
        break;
    }
    case Phase::TouchEnded:
        _phase = Phase::Settling;
        break;
    case Phase::Settling:
        if (settled || (!onScreen && _restFrames > 0)) {
            _current.stepLeft = run->board().stepLeft;
            _moves.push_back(_current);
            if (_reporter) {
                _reporter(_current);
            }
            if (!onScreen) {
                broken = checkSettledBoard(*run);
                if (!broken.empty()) {
                    fail(run, "after " + moveName() + ":\n" + joinLines(broken));
                    break;
                }
                _phase = Phase::Ending;
                _framesInPhase = 0;
                break;
            }
            decide(*run);
        } else if (run->isJiangLi) {
            _current.stepLeft = run->board().stepLeft;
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
    case Phase::PropPressed:
        queueTouch(engine::TouchPhase::Ended, _touchAt);
        _phase = Phase::PropArmed;
        _framesInPhase = 0;
        break;
    case Phase::PropArmed: {
        if (_prop == RUGT) {
            // Rugt acted within its button's touch.
            _phase = Phase::PropSettling;
            _framesInPhase = 0;
            break;
        }
        if (!run->propOn[_prop]) {
            fail(run, "prop " + std::to_string(_prop) + " was pressed with one owned but did not arm");
            break;
        }
        SushiSprite* target = propTarget(*run);
        if (!target) {
            fail(run, "prop " + std::to_string(_prop) + " is armed and the board holds no piece");
            break;
        }
        _touchAt = target->getPosition();
        queueTouch(engine::TouchPhase::Began, _touchAt);
        _phase = Phase::PropTouched;
        _framesInPhase = 0;
        break;
    }
    case Phase::PropTouched:
        queueTouch(engine::TouchPhase::Ended, _touchAt);
        if (run->isJiangLi || run->isLevelOver) {
            // The level's end began before the touch: the armed prop is spent and never acts, as a
            // player's would be (an armed prop cannot be put back).
            _phase = Phase::Ending;
            _framesInPhase = 0;
            break;
        }
        if (run->propOn[_prop] && !run->isEatBeanRun) {
            fail(run, "prop " + std::to_string(_prop) + " stayed armed after the touch on its piece");
            break;
        }
        _phase = Phase::PropSettling;
        _framesInPhase = 0;
        _restFrames = 0;
        break;
    case Phase::PropSettling:
        if (!onScreen || run->isJiangLi) {
            _phase = Phase::Ending;
            _framesInPhase = 0;
        } else if (settled) {
            decide(*run);
        } else if (_framesInPhase > kBusyLimitFrames) {
            fail(run, "prop " + std::to_string(_prop) + ": the board stayed busy for more than " +
                          std::to_string(kBusyLimitFrames / 60) + " s");
        }
        break;
    case Phase::Ending:
        // The level's end runs on its own (the bonus waves, the loss test) until its overlay shows;
        // after an offer was taken, play goes on once the board has settled again.
        if (!onScreen && !engine::Director::getInstance()->isInTransition()) {
            if (++_offScreenFrames >= kPanelSettleFrames) {
                answerLevelEnd(*run);
            }
            break;
        }
        _offScreenFrames = 0;
        if (run->board().isBoss && run->isHeroStillShooting()) {
            // The boss level ends once the hero's last shot has landed: he fires one every 0.3 s.
            _framesInPhase = 0;
        }
        if (onScreen && settled && !run->isJiangLi && run->board().stepLeft > 0 &&
            !(run->boss && run->boss->getHp() == 0)) {
            decide(*run);
        } else if (_framesInPhase > 6 * kBusyLimitFrames) {
            fail(run, "the end of the level made no match pass within " +
                          std::to_string(kBusyLimitFrames / 10) + " s");
        }
        break;
    case Phase::Answering:
        if (_framesInPhase == 1) {
            queueTouch(engine::TouchPhase::Ended, _answerAt);
        } else if (_answerTag == LayoutTags::Offer::BUY && onScreen) {
            ++_offersTaken;
            _phase = Phase::Ending;
            _framesInPhase = 0;
        } else if (_answerTag == LayoutTags::Offer::CLOSE && endScreenShown() == EndScreen::Failed) {
            finish(Outcome::Lost);
        } else if (_framesInPhase > kBusyLimitFrames) {
            fail(run, "the offer of more moves did not answer its button");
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
    if (run.board().stepLeft <= 0 || (run.board().isBoss && run.boss && run.boss->getHp() == 0)) {
        // The loss test runs on this frame and its offer follows; a beaten boss's level ends once
        // the hero's last shot has landed.
        _phase = Phase::Ending;
        _framesInPhase = 0;
        _offScreenFrames = 0;
        return;
    }
    if (static_cast<int>(_moves.size()) >= _maxMoves) {
        finish(Outcome::MaxMovesPlayed);
        return;
    }
    if (Teach::teaching && GameRun::curlev == 0) {
        // The first level's lesson: the one swap it shows, inside its cover.
        Swap lesson;
        lesson.col = 1;
        lesson.toCol = 2;
        startSwap(run, lesson);
        return;
    }
    if (pressPropButton(run)) {
        return;
    }
    std::string disagreement;
    const std::vector<Swap> swaps = findLineSwaps(run, &disagreement);
    if (!disagreement.empty()) {
        fail(&run, "the line finders disagree with the rule of a line " + after + ": " + disagreement);
        return;
    }
    if (swaps.empty()) {
        fail(&run, "the settled board has moves left and no swap that makes a line " + after);
        return;
    }
    // The swaps that serve the goals best; the seed picks among them.
    std::vector<Swap> best;
    int bestValue = -1;
    for (const Swap& candidate : swaps) {
        const int value = goalValue(run, candidate);
        if (value > bestValue) {
            best.clear();
            bestValue = value;
        }
        if (value == bestValue) {
            best.push_back(candidate);
        }
    }
    // A weaker player misses the best swaps now and then; at full skill no draw is made, so the
    // bot's choices stay those of the seed alone.
    const bool careless = _skill < 100 && static_cast<int>(nextRandom() % 100) >= _skill;
    const std::vector<Swap>& pool = careless ? swaps : best;
    Swap swap = pool[static_cast<std::size_t>(nextRandom() % pool.size())];
    if (nextRandom() & 1u) {
        std::swap(swap.row, swap.toRow);
        std::swap(swap.col, swap.toCol);
    }
    startSwap(run, swap);
}

void PlaytestBot::watchGoals(const GameRun& run) {
    _goals.clear();
    bool allMet = true;
    for (int i = 0; i < run.board().taskCount && i < 4; ++i) {
        const bool met = run.board().iconTypeNum[i] >= run.board().taskList[i][1];
        _goals.emplace_back(run.board().taskList[i][0], met);
        allMet = allMet && met;
    }
    const bool done =
        run.board().isBoss ? (run.boss && run.boss->getHp() == 0) : (run.board().isReady && allMet);
    if (done && _movesLeftAtGoal < 0) {
        _movesLeftAtGoal = run.board().stepLeft;
    }
}

void PlaytestBot::startSwap(GameRun& run, const Swap& swap) {
    _current = MoveReport{};
    _current.number = static_cast<int>(_moves.size()) + 1;
    _current.swap = swap;
    _firstPiece = run.board().sushiAt(swap.row, swap.col);
    _secondPiece = run.board().sushiAt(swap.toRow, swap.toCol);
    _stepLeftBefore = run.board().stepLeft;
    queueTouch(engine::TouchPhase::Began, run.board().positionOfItem(swap.row, swap.col));
    _phase = Phase::TouchBegan;
    _framesInPhase = 0;
    _restFrames = 0;
}

void PlaytestBot::answerLevelEnd(GameRun& run) {
    EndScreen kind = EndScreen::None;
    engine::Node* panel = endScreen(&kind);
    if (!panel) {
        fail(&run, "an overlay shows over the level, and it is no end of the level");
        return;
    }
    const std::vector<std::string> broken = checkSettledBoard(run);
    if (!broken.empty()) {
        fail(&run, "at the end of the level:\n" + joinLines(broken));
        return;
    }
    if (kind == EndScreen::Won) {
        _score = GameRun::score;
        const int percent = GameRun::maxScore > 0 ? GameRun::score * 100 / GameRun::maxScore : 0;
        _stars = run.board().isBoss ? 0 : (percent > 39) + (percent > 59) + (percent > 79);
        _scorePercent = percent;
        _waves = run.bonusWaves.jiangLiWaves;
        finish(Outcome::Won);
        return;
    }
    if (kind != EndScreen::MoreMoves) {
        fail(&run, "the failed screen opened before the offer of more moves was answered");
        return;
    }
    _answerTag = _offersTaken < _offersToTake ? LayoutTags::Offer::BUY : LayoutTags::Offer::CLOSE;
    if (!buttonCentre(*panel, _answerTag, _answerAt)) {
        fail(&run, "the offer of more moves has no button " + std::to_string(_answerTag));
        return;
    }
    queueTouch(engine::TouchPhase::Began, _answerAt);
    _phase = Phase::Answering;
    _framesInPhase = 0;
}

bool PlaytestBot::closeBossOffer(GameRun& run) {
    engine::Node* offer = run.getChildByTag(LayoutTags::LevelScene::BOSS_OFFER);
    if (!offer) {
        _bossOfferFrames = 0;
        return false;
    }
    ++_bossOfferFrames;
    engine::Vec2 at;
    if (_bossOfferFrames == kPanelSettleFrames && buttonCentre(*offer, LayoutTags::BossOffer::FIGHT, at)) {
        queueTouch(engine::TouchPhase::Began, at);
        _touchAt = at;
    } else if (_bossOfferFrames == kPanelSettleFrames + 1) {
        queueTouch(engine::TouchPhase::Ended, _touchAt);
    }
    return true;
}

bool PlaytestBot::pressPropButton(GameRun& run) {
    if (!run.rootLayout) {
        return false;
    }
    _prop = -1;
    if (Teach::teaching) {
        for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
            if (LayoutTags::LevelPanel::propButton(prop) == Teach::curteachIndex) {
                _prop = prop;
            }
        }
    } else if (_useProps) {
        // The props that clear most first; Rugt, which clears nothing, last.
        for (int prop : {2, 1, 0, 4, 3}) {
            if (_prop < 0 && GameData::getInstance()->getPropNum(prop) > 0) {
                _prop = prop;
            }
        }
    }
    engine::Node* button =
        _prop < 0 ? nullptr : run.rootLayout->getChildByTag(LayoutTags::LevelPanel::propButton(_prop));
    if (!button) {
        return false;
    }
    _touchAt = run.rootLayout->convertToWorldSpace(button->getPosition());
    ++_propsUsed;
    queueTouch(engine::TouchPhase::Began, _touchAt);
    _phase = Phase::PropPressed;
    _framesInPhase = 0;
    _restFrames = 0;
    return true;
}

SushiSprite* PlaytestBot::propTarget(GameRun& run) {
    int counts[SushiSprite::TYPE_COUNT] = {};
    bool wanted[SushiSprite::TYPE_COUNT] = {};
    bool anyWanted = false;
    for (int i = 0; i < run.board().taskCount; ++i) {
        const int kind = run.board().taskList[i][0];
        if (isColourGoal(kind) && run.board().iconTypeNum[i] < run.board().taskList[i][1]) {
            wanted[goalColour(kind)] = true;
        }
    }
    for (int i = 0; i < run.board().rowNum * run.board().colNum; ++i) {
        if (const SushiSprite* piece = run.board().matrix[i]) {
            const int type = piece->getSuShiIconTypeId();
            ++counts[type];
            anyWanted = anyWanted || wanted[type];
        }
    }
    // A goal colour the board no longer holds is no target: the pick falls back to any colour.
    int best = -1;
    for (int type = 0; type <= COLOR_5; ++type) {
        if ((!anyWanted || wanted[type]) && counts[type] > 0 && (best < 0 || counts[type] > counts[best])) {
            best = type;
        }
    }
    SushiSprite* fallback = nullptr;
    for (int i = 0; i < run.board().rowNum * run.board().colNum; ++i) {
        SushiSprite* piece = run.board().matrix[i];
        if (piece && piece->getSuShiIconTypeId() == best) {
            return piece;
        }
        fallback = fallback ? fallback : piece;
    }
    return fallback;
}

int PlaytestBot::goalValue(GameRun& run, const Swap& swap) {
    SushiSprite* a = run.board().sushiAt(swap.row, swap.col);
    SushiSprite* b = run.board().sushiAt(swap.toRow, swap.toCol);
    if (!a || !b) {
        return 0;
    }
    auto put = [&run](SushiSprite* piece, int row, int col) {
        run.board().matrix[row * run.board().colNum + col] = piece;
        piece->setRow(row);
        piece->setCol(col);
    };
    put(a, swap.toRow, swap.toCol);
    put(b, swap.row, swap.col);
    std::vector<SushiSprite*> taken;
    for (SushiSprite* piece : {a, b}) {
        std::list<SushiSprite*> across;
        std::list<SushiSprite*> upDown;
        run.board().getColChain(piece, across);
        run.board().getRowChain(piece, upDown);
        for (const std::list<SushiSprite*>* line : {&across, &upDown}) {
            if (line->size() > 2) {
                taken.insert(taken.end(), line->begin(), line->end());
            }
        }
    }
    put(a, swap.row, swap.col);
    put(b, swap.toRow, swap.toCol);
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());

    int goalPieces = 0;
    for (const SushiSprite* piece : taken) {
        const GridSprite* block = run.board().blockAt(piece->getRow(), piece->getCol());
        const BlockType under = block ? block->getBlockTypeId() : HOLE;
        for (int i = 0; i < run.board().taskCount; ++i) {
            if (run.board().iconTypeNum[i] >= run.board().taskList[i][1]) {
                continue;
            }
            const int kind = run.board().taskList[i][0];
            const SuShiIconType type = piece->getSuShiIconTypeId();
            const bool serves = (type <= COLOR_5 && kind == colourGoal(type)) ||
                                (type == THREE_HIT && kind == THREE_HIT_GOAL) ||
                                (isSoil(under) && kind == SOIL_GOAL);
            // A three-hit piece counts only once worn to 0: the more worn, the more its line is worth.
            goalPieces += serves ? (type == THREE_HIT ? 4 - std::clamp(piece->getRCount(), 0, 3) : 1) : 0;
        }
    }
    // A star block, and ice over soil, take a hit from every line beside them: a star or soil goal
    // still open values those lines.
    bool starGoalOpen = false;
    bool soilGoalOpen = false;
    for (int i = 0; i < run.board().taskCount; ++i) {
        const bool open = run.board().iconTypeNum[i] < run.board().taskList[i][1];
        starGoalOpen = starGoalOpen || (run.board().taskList[i][0] == STAR_GOAL && open);
        soilGoalOpen = soilGoalOpen || (run.board().taskList[i][0] == SOIL_GOAL && open);
    }
    if (starGoalOpen || soilGoalOpen) {
        std::vector<const GridSprite*> besides;
        for (const SushiSprite* piece : taken) {
            const int r = piece->getRow();
            const int c = piece->getCol();
            for (const auto& [dr, dc] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                const int nr = r + dr;
                const int nc = c + dc;
                if (nr < 0 || nr >= run.board().rowNum || nc < 0 || nc >= run.board().colNum) {
                    continue;
                }
                const GridSprite* block = run.board().blockAt(nr, nc);
                const bool hitBeside = block && ((starGoalOpen && block->getBlockTypeId() == STAR) ||
                                                 (soilGoalOpen && block->getBlockTypeId() == ICE_SOIL));
                if (hitBeside && std::find(besides.begin(), besides.end(), block) == besides.end()) {
                    besides.push_back(block);
                }
            }
        }
        goalPieces += static_cast<int>(besides.size());
    }
    return goalPieces * 100 + static_cast<int>(taken.size());
}

} // namespace playtest
