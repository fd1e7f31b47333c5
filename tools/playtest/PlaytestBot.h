#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Event.h"
#include "tools/playtest/SwapFinder.h"

class GameRun;
class GridSprite;
class SushiSprite;

namespace playtest {

// One standing swap and what followed it until the board settled.
struct MoveReport {
    int number = 0;
    Swap swap;
    int removed = 0; // pieces that left `matrix`
    int cascade = 0; // match passes that removed something
    int stepLeft = 0;
};

// Plays the running level to its end as a player would, one frame at a time: it waits until the board
// takes input and has settled, picks the swap that serves the goals best (ties broken by the seed),
// drags it through the touch queue (began on the piece's cell centre, moved into the neighbour's
// cell, ended, one frame apart), then watches the board until it settles again. At the level's end
// it reads the won screen, or answers the offer of five more moves with its buttons: it takes up to
// the offers it is allowed, and declines the next. On every frame on which a cell of the board changed
// its piece or block it checks the board's structure, and at every settle the whole set of invariants
// (the structure among them).
//
// The bot never calls the game's handlers itself: it only queues touches, reads the level layer
// (GameRun::gameRun) and, to test a swap, exchanges two pieces and exchanges them back between frames.
class PlaytestBot {
public:
    enum class Outcome {
        Playing,
        Won,            // the won screen opened
        Lost,           // the offer of more moves was declined
        MaxMovesPlayed, // the bot played the swaps it was asked for
        Failed,         // an invariant broke, the board was stuck, or it stayed busy too long
    };

    // Busy time after a swap, or after the latest match pass of its cascade, that counts as a hang.
    static constexpr int kBusyLimitFrames = 600;
    // From the level's first frame to its first input: the blocks, the pieces and the goals' opening.
    static constexpr int kOpeningLimitFrames = 1800;

    // The bot's strength: the percent of its swaps on which it plays one of the swaps that serve the
    // goals best; on the others it plays any swap that makes a line, as a player who does not look
    // the whole board over. 100 stands for a careful player and is the default.
    static constexpr int kDefaultSkill = 100;

    PlaytestBot(std::uint64_t seed, int maxMoves, int offersToTake = 0);

    // Called after every frame of the level. Returns the outcome so far; once it is not Playing it
    // stays as it is and the bot queues nothing more.
    Outcome afterFrame();

    Outcome outcome() const { return _outcome; }
    // What broke, with the board as it was, when the outcome is Failed.
    const std::string& failure() const { return _failure; }
    const std::vector<MoveReport>& moves() const { return _moves; }
    int totalRemoved() const;
    int deepestCascade() const;
    // The level's score, stars (0 on a boss level) and bonus waves when the won screen opened.
    int score() const { return _score; }
    int stars() const { return _stars; }
    int waves() const { return _waves; }
    int offersTaken() const { return _offersTaken; }
    // The score as a percent of the level's full-score mark, when the won screen opened.
    int scorePercent() const { return _scorePercent; }
    // Moves left when the last goal was met (or the boss was beaten), before the bonus sweep spent
    // them; -1 while that has not happened.
    int movesLeftAtGoal() const { return _movesLeftAtGoal; }
    // The level's goals as (kind, met) at the last frame seen; empty on a boss level.
    const std::vector<std::pair<int, bool>>& goals() const { return _goals; }
    // 0 to 100; see kDefaultSkill.
    void setSkill(int percent) { _skill = percent; }
    // Whether the structure checks run on every frame that changed a cell (the default) or only when
    // the board settles; the benchmark turns them off to measure the board rather than the bot.
    void setCheckEveryFrame(bool on) { _checkEveryFrame = on; }
    // Presses the prop buttons: with a prop owned, the bot arms one (Rugt acts at once) and uses it
    // on a piece before its next swap. On by default; it only matters when props are owned.
    void setUseProps(bool on) { _useProps = on; }
    int propsUsed() const { return _propsUsed; }
    // Called with one line per standing swap; none by default.
    void setReporter(std::function<void(const MoveReport&)> reporter) { _reporter = std::move(reporter); }

    static const char* outcomeName(Outcome outcome);

    // Where every bot's touches go: the director's input queue by default (null restores it). The
    // browser test hands them to the page's real mouse instead.
    using TouchSink = std::function<void(engine::TouchPhase, const engine::Vec2&)>;
    static void setTouchSink(TouchSink sink);

private:
    enum class Phase {
        Opening,
        Settling,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        PropPressed,  // the prop's button was touched; the touch ends on this frame
        PropArmed,    // the prop is armed; the bot touches its piece
        PropTouched,  // the touch on the piece ends on this frame
        PropSettling, // the prop acted; the board settles
        Ending,
        Answering,
        Done
    };

    // The board is at rest for one frame: input accepted, nothing moving, nothing marked or owed.
    static bool atRest(const GameRun& run);
    // Whether a cell holds another piece or block than at the last call (or the board is new or
    // gone). On most frames pieces only move towards the cells they already stand in; what such a
    // frame could still break in the structure, the check of the next change or settle finds.
    bool cellsChanged(const GameRun& run);
    void watchPieces(const GameRun& run);
    // After a settle: the invariants, then the next swap or the end.
    void decide(GameRun& run);
    // The level's end, once its overlay shows: the won screen, or the offer to answer.
    void answerLevelEnd(GameRun& run);
    // Touches the boss offer's close button once the offer has popped in; true while it shows.
    bool closeBossOffer(GameRun& run);
    // Drags the swap, as every swap the bot makes.
    void startSwap(GameRun& run, const Swap& swap);
    // Presses the button of a prop the bot owns, or the button a lesson points at; false when there
    // is none to press.
    bool pressPropButton(GameRun& run);
    // The piece the armed prop is used on: one of the open colour goals' most numerous colour, else
    // of the board's most numerous colour. A walk over the board, so it always ends.
    static SushiSprite* propTarget(GameRun& run);
    // How well a swap serves the goals still open: the goal pieces its lines take, then their length.
    static int goalValue(GameRun& run, const Swap& swap);
    // Notes the goals met so far, and the moves left when they were all met.
    void watchGoals(const GameRun& run);
    void fail(const GameRun* run, const std::string& what);
    void finish(Outcome outcome) {
        _outcome = outcome;
        _phase = Phase::Done;
    }
    std::uint64_t nextRandom();

    std::uint64_t _random;
    int _maxMoves;
    int _offersToTake;
    int _offersTaken = 0;
    int _score = 0;
    int _stars = 0;
    int _waves = 0;
    int _scorePercent = 0;
    int _movesLeftAtGoal = -1;
    std::vector<std::pair<int, bool>> _goals;
    int _skill = kDefaultSkill;
    // The button the bot answers the offer with, and where it touches it.
    int _answerTag = -1;
    engine::Vec2 _answerAt;
    // Frames the level's end overlay has shown; its panel pops in before the bot touches it.
    int _offScreenFrames = 0;
    Outcome _outcome = Outcome::Playing;
    Phase _phase = Phase::Opening;
    std::string _failure;
    std::vector<MoveReport> _moves;
    std::function<void(const MoveReport&)> _reporter;
    bool _checkEveryFrame = true;
    // Per cell, the piece and the block of the last frame that was checked.
    std::vector<const SushiSprite*> _piecesSeen;
    std::vector<const GridSprite*> _blocksSeen;
    bool _useProps = true;
    int _propsUsed = 0;
    int _prop = -1; // the prop being used
    engine::Vec2 _touchAt;
    int _bossOfferFrames = 0;

    int _framesInPhase = 0;
    int _restFrames = 0; // consecutive frames at rest
    // The pieces of the last frame: how many, and the latest order of arrival among them. A piece's
    // address may be reused by a new piece within one frame, its order of arrival never.
    int _lastCount = 0;
    std::uint64_t _lastArrival = 0;
    bool _anyMarked = false;
    MoveReport _current;
    const SushiSprite* _firstPiece = nullptr;
    const SushiSprite* _secondPiece = nullptr;
    int _stepLeftBefore = 0;
};

} // namespace playtest
