// The level file: any bytes as data.json, read into records that are then walked in full.
#include <cstddef>
#include <cstdint>

#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::getInstance().write("data.json", data, size);
    readJson::readandCreat("data.json");
    long sum = 0;
    for (Scenes* scenes : Scenes::scenelist) {
        sum += scenes->getId() + scenes->getStepNum() + scenes->getColorType();
        if (int** grid = scenes->getZhenXing()) {
            for (int r = 0; r < scenes->getRow(); ++r)
                for (int c = 0; c < scenes->getCol(); ++c)
                    sum += grid[r][c];
        }
        if (int** goals = scenes->getTaskData())
            for (int i = 0; i < 4; ++i)
                sum += goals[i][0] + goals[i][1];
        if (const int* stars = scenes->getStarNum())
            sum += stars[2] * 100 / 80; // what the level computes from it
        scenes->release();
    }
    Scenes::scenelist.clear();
    return sum == -1 ? 1 : 0;
}
