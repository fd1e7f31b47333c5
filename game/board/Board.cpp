/*
 * Creates and frees a board's storage, and looks up the level record it is set up from.
 */
#include "game/board/Board.h"

#include "game/data/Scenes.h"
#include "game/data/readJson.h"

int Board::m_colorType = 3;
int Board::colorTypeArray[8] = {};

Board::Board(engine::Node& levelLayer, BoardListener& boardListener)
    : layer(levelLayer), listener(boardListener) {}

Board::~Board() {
    // Frees the arrays of pointers only, not the pieces and blocks they point to.
    delete[] matrix;
    delete[] blockMatrix;
    delete[] sushiSeq;
}

bool Board::getCurScenes(int id) {
    Scenes* record = readJson::getScenes(id);
    if (!record) {
        return false;
    }
    curScenesData = record;
    return true;
}
