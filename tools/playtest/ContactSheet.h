#pragma once

#include <string>

namespace playtest {

// Every level of the level file on one picture, for a designer to look the levels over at a glance:
// each board drawn cell by cell (holes left out, each block kind in its own colour, worn three-hit
// pieces marked), with the level's number, moves, goals and three-star score beneath it, boss levels
// named as such.
class ContactSheet {
public:
    // Reads "data.json" from the asset folder and writes the PNG at path; false with a message in error.
    static bool write(const std::string& path, std::string& error);
};

} // namespace playtest
