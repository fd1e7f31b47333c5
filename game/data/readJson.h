#pragma once

#include <string>

class Scenes;

// The reader of the level file. No state: every operation is static.
class readJson {
public:
    // Appends one record per well-formed level object of the file at path (through the asset search
    // paths) to Scenes::scenelist, in file order. Does nothing when the list already holds records,
    // so the file is read once per run. A level object that breaks the level format or the board
    // limits is left out with one message naming the file, its position, its id and the field; a
    // file that cannot be read or parsed gives one message and no records.
    static void readandCreat(const std::string& path);

    // The first record in Scenes::scenelist whose id is id, or null when there is none. The level
    // layer's getCurScenes stores the result in curScenesData.
    static Scenes* getScenes(int id);
};
