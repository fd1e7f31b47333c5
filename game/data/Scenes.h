#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

// A three-hit piece that starts its level worn down: its cell (row 0 at the bottom) and the hits
// it has left.
struct WornPiece {
    int row = 0;
    int col = 0;
    int hits = 0;
};

// One level's record: board size, cell grid, colour count, moves, goals, star scores and the boss
// flag. Records are read once from the level file and live for the rest of the run.
class Scenes : public engine::Ref {
public:
    // Every record read so far, in file order; the list holds one reference to each.
    // Never destroyed: the records live for the rest of the run, also through the program's exit.
    static std::vector<Scenes*>& scenelist;

    // A new record with the five given fields, no boss, 0 moves, every cell 1, four empty goals and
    // star scores of 0. It starts with one reference, held by the caller.
    static Scenes* creatScenes(const std::string& name, int id, int row, int col, int colorType);
    ~Scenes() override;

    virtual int getId() const;
    virtual void setId(int value);
    virtual bool getIsBoss() const;
    virtual void setIsBoss(bool value);
    virtual void setName(const std::string& value);
    virtual int getRow() const;
    virtual void setRow(int value);
    virtual int getCol() const;
    virtual void setCol(int value);
    virtual int getColorType() const;
    virtual void setColorType(int value);
    virtual int getStepNum() const;
    virtual void setStepNum(int value);
    // row pointers to col cell codes each; [0] is the bottom row.
    virtual int** getZhenXing() const;
    // Takes ownership of a grid of getRow() rows made with new[]; the grid it replaces is freed.
    virtual void setZhenXing(int** value);
    // Four goal slots of {kind, need}.
    virtual int** getTaskData() const;
    // Takes ownership of a table of four rows made with new[]; the table it replaces is freed.
    virtual void setTaskData(int** value);
    // Three star scores; only the third (three stars) is read by the game.
    virtual int* getStarNum() const;
    // Takes ownership of an array made with new[]; the array it replaces is freed.
    virtual void setStarNum(int* value);
    std::string getName() const { return name; }
    // The three-hit pieces that start the level worn down; none unless the level file gives some.
    const std::vector<WornPiece>& getWorn() const { return worn; }
    void setWorn(std::vector<WornPiece> value) { worn = std::move(value); }

private:
    Scenes() = default;
    void _freeZhenXing();
    void _freeTaskData();

    int id = 0;
    bool isBoss = false;
    std::string name;
    int row = 0;
    int col = 0;
    int colorType = 0;
    int stepNum = 0;
    int** zhenXing = nullptr;
    int** taskData = nullptr;
    int* starNum = nullptr;
    std::vector<WornPiece> worn;
    // Rows of the grid as it was handed over, so it is freed whole even if setRow changes later.
    int _zhenXingRows = 0;
};

// The level being played, set when a level scene is built. They point into the record itself and
// are only read through, never written.
extern Scenes* curScenesData;
extern int** zhenxin;
extern int** taskdata;
