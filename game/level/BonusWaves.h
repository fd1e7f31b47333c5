#pragma once

#include <list>

class GameRun;
class SushiSprite;

// The bonus waves of a level whose goals are met with moves to spare: the moves left, five at a
// time, become row and column clearers that are set off, wave after wave, before the won screen.
class BonusWaves {
public:
    explicit BonusWaves(GameRun& level) : run(level) {}

    // Starts a bonus wave: the moves left, five at a time, become row and column clearers.
    void getBigJiangLi();
    // Picks one piece of the wave, every 0.2 s.
    void bigJiangLiUpdate(float dt);
    // Sets the wave off, 1.0 s after its last pick.
    void sendEffe(float dt);
    void markJLRemove();
    // Adds a picked piece to the running wave, held (retained) while listed, so that a piece the
    // board frees before the wave goes off is never mistaken for a new one at its address.
    void pickForWave(SushiSprite* piece);
    // Lets go of the listed pieces.
    void clearJiangLiList();

    // The pieces still to pick in the running wave, and those picked, in order of arrival (each held
    // while listed: pickForWave, clearJiangLiList).
    int jiangLiNum = 0;
    std::list<SushiSprite*> jiangLiList;
    // Bonus waves set off in this level.
    int jiangLiWaves = 0;

private:
    GameRun& run;
};
