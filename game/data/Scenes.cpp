/*
 * Builds level records and manages the raw arrays they own: a grid of cell codes, a table of four
 * goal rows and three star scores. creatScenes fills a record with complete defaults; the setters
 * then swap in other arrays and free the ones they replace, and the destructor frees whatever the
 * record holds last. The getters hand out the record's own pointers, which go stale once a setter
 * replaces that array.
 */
#include "game/data/Scenes.h"

std::vector<Scenes*>& Scenes::scenelist = *new std::vector<Scenes*>();

Scenes* curScenesData = nullptr;
int** zhenxin = nullptr;
int** taskdata = nullptr;

Scenes* Scenes::creatScenes(const std::string& name, int id, int row, int col, int colorType) {
    Scenes* scenes = new Scenes();
    scenes->setName(name);
    scenes->setId(id);
    scenes->setRow(row);
    scenes->setCol(col);
    scenes->setColorType(colorType);
    scenes->setIsBoss(false);
    scenes->setStepNum(0);

    // A negative size counts as 0 here, as the cast to size_t would turn it into a huge
    // allocation; the record still keeps row and col as given.
    int rows = row > 0 ? row : 0;
    int cols = col > 0 ? col : 0;
    int** grid = new int*[static_cast<size_t>(rows)];
    for (int r = 0; r < rows; ++r) {
        grid[r] = new int[static_cast<size_t>(cols)];
        for (int c = 0; c < cols; ++c)
            grid[r][c] = 1;
    }
    scenes->setZhenXing(grid);

    int** goals = new int*[4];
    for (int i = 0; i < 4; ++i)
        goals[i] = new int[2]{0, 0};
    scenes->setTaskData(goals);

    scenes->setStarNum(new int[3]{0, 0, 0});
    return scenes;
}

Scenes::~Scenes() {
    _freeZhenXing();
    _freeTaskData();
    delete[] starNum;
}

int Scenes::getId() const {
    return id;
}
void Scenes::setId(int value) {
    id = value;
}
bool Scenes::getIsBoss() const {
    return isBoss;
}
void Scenes::setIsBoss(bool value) {
    isBoss = value;
}
void Scenes::setName(const std::string& value) {
    name = value;
}
int Scenes::getRow() const {
    return row;
}
void Scenes::setRow(int value) {
    row = value;
}
int Scenes::getCol() const {
    return col;
}
void Scenes::setCol(int value) {
    col = value;
}
int Scenes::getColorType() const {
    return colorType;
}
void Scenes::setColorType(int value) {
    colorType = value;
}
int Scenes::getStepNum() const {
    return stepNum;
}
void Scenes::setStepNum(int value) {
    stepNum = value;
}
int** Scenes::getZhenXing() const {
    return zhenXing;
}
int** Scenes::getTaskData() const {
    return taskData;
}
int* Scenes::getStarNum() const {
    return starNum;
}

// The row count is taken from row at this moment, so setRow must come first: 9 rows handed over
// while row is 7 would leave two unfreed. Passing the current grid returns early, or it would be
// freed and then kept.
void Scenes::setZhenXing(int** value) {
    if (value == zhenXing)
        return;
    _freeZhenXing();
    zhenXing = value;
    _zhenXingRows = value ? (row > 0 ? row : 0) : 0;
}

void Scenes::setTaskData(int** value) {
    if (value == taskData)
        return;
    _freeTaskData();
    taskData = value;
}

void Scenes::setStarNum(int* value) {
    if (value == starNum)
        return;
    delete[] starNum;
    starNum = value;
}

void Scenes::_freeZhenXing() {
    if (!zhenXing)
        return;
    for (int r = 0; r < _zhenXingRows; ++r)
        delete[] zhenXing[r];
    delete[] zhenXing;
    zhenXing = nullptr;
    _zhenXingRows = 0;
}

void Scenes::_freeTaskData() {
    if (!taskData)
        return;
    for (int i = 0; i < 4; ++i)
        delete[] taskData[i];
    delete[] taskData;
    taskData = nullptr;
}
