#pragma once

#include "game/board/BoardListener.h"

class GameRun;

// The level's rules as the board's listener: what the board tells it goes to the rules half of
// GameRun (score, goals and moves, the level end, props, the boss, lessons, hints).
class LevelRules : public BoardListener {
public:
    explicit LevelRules(GameRun& level) : run(level) {}
    // Makes every level layer made from now on play by these rules; the screens do it at start-up.
    static void install();
    // Registers the animation files a level's screen plays: the props' effect, and on a boss level
    // the hero and the boss (once a run; again does nothing).
    static void registerAnimations(bool boss);

    bool buildScreen() override;
    int extraMoves() override;
    bool dropLessonPiece(int row, int col) override;
    void boardFilled() override;
    bool presentGoals(float dt) override;
    void touchStarted() override;
    bool touchesHeld() const override;
    bool holdsTouches() const override;
    bool lessonTouchBegan(const engine::Vec2& location) override;
    void pieceTouched(SushiSprite* piece) override;
    bool allowsSwap() override;
    void bombSwapped(SushiSprite* piece) override;
    void moveSpent() override;
    bool refillHeld() const override;
    void lineCleared(const std::list<SushiSprite*>& line) override;
    void pieceRemoved(SushiSprite* piece) override;
    void removalScored() override;
    void goalBlockHit(GridSprite* block, int goal) override;
    bool levelWon() override;
    void boardSettled() override;
    bool stillPlaying() const override;
    void frameStarted() override;
    void frameEnded(float dt) override;
    void boardClosing() override;

private:
    GameRun& run;
};
