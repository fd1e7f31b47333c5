#pragma once

#include <list>

#include "engine/base/Types.h"

class GridSprite;
class SushiSprite;

// What the board tells the level it is played in, and the few things it asks: the one way the board
// reaches the rules above it. The defaults are a board with no level rules: no screen, no goals to
// present, no score, every touch and swap allowed, never won, always playing. The level installs its
// own (level/LevelRules) through GameRun::installRules.
class BoardListener {
public:
    virtual ~BoardListener() = default;

    // --- Set-up ---
    // The level's screen around the board, once the level's record is read: whether it also started
    // the board's set-up (Board::startGame); false: the board starts it itself.
    virtual bool buildScreen() { return false; }
    // Moves added to the level's own at the start (a booster bought on the map).
    virtual int extraMoves() { return 0; }
    // Whether the rules drop the piece of a lesson's fixed board at the cell; false: the board drops
    // a random one.
    virtual bool dropLessonPiece(int /*row*/, int /*col*/) { return false; }
    // The first pieces are on their way.
    virtual void boardFilled() {}
    // One second after the pieces dropped: whether the rules present the goals (and make the board
    // ready when done); false: the board takes touches at once.
    virtual bool presentGoals(float /*dt*/) { return false; }

    // --- Touch and swap ---
    // A finger went down anywhere.
    virtual void touchStarted() {}
    // Whether the board takes no touch now (a bonus wave of the level's end is running).
    virtual bool touchesHeld() const { return false; }
    // Whether a lesson takes every touch first, and what it does with this one.
    virtual bool holdsTouches() const { return false; }
    virtual bool lessonTouchBegan(const engine::Vec2& /*location*/) { return false; }
    // A piece was touched (an armed prop acts on it).
    virtual void pieceTouched(SushiSprite* /*piece*/) {}
    // Whether a swap may be made now.
    virtual bool allowsSwap() { return true; }
    // A bomb arrived in the cell it was swapped into.
    virtual void bombSwapped(SushiSprite* /*piece*/) {}
    // A swap that made a line stands: one move is spent.
    virtual void moveSpent() {}

    // --- Matching and removal ---
    // Whether the refill, and so the test for the level's end, waits (the eat-bean man crosses).
    virtual bool refillHeld() const { return false; }
    // A line of pieces was found and is being cleared.
    virtual void lineCleared(const std::list<SushiSprite*>& /*line*/) {}
    // A marked piece is being removed (before it shrinks away) ...
    virtual void pieceRemoved(SushiSprite* /*piece*/) {}
    // ... and once it is on its way off the board.
    virtual void removalScored() {}
    // A block that a goal counts took its last hit; goal is the goal's slot.
    virtual void goalBlockHit(GridSprite* /*block*/, int /*goal*/) {}

    // --- The board settled ---
    // A match pass found no line: whether the level is won (the board then does nothing more) ...
    virtual bool levelWon() { return false; }
    // ... and otherwise the test for a lost level.
    virtual void boardSettled() {}
    // Whether play goes on, so that a board with no swap is shuffled.
    virtual bool stillPlaying() const { return true; }

    // --- Every frame and the end ---
    // At the start of the board's frame, after it looked whether a piece moves.
    virtual void frameStarted() {}
    // At the end of the board's frame.
    virtual void frameEnded(float /*dt*/) {}
    // The board is going away.
    virtual void boardClosing() {}
};
