#pragma once

#include "tools/bake/LevelBaker.h"

#include <string>
#include <vector>

namespace bake {

// The levels as a designer writes them: text files of the levels folder, each holding some levels,
// each level a few lines of keys and its board drawn as rows of cells, top row first (the format is
// described in levels/README.md).
//
//   level 12
//   colours 5
//   moves 22
//   goal colour2 12
//   goal soil 18
//   stars 960
//   board
//   ..oooo..
//   .osssso.
namespace LevelSource {

// The cell code a board character stands for, or -1 when it stands for none.
int cellCode(char c);
// The board character of a cell code 0..12.
char cellChar(int code);

// The levels of one source file's text, each with its file and line. Every problem found is added
// to problems as "FILE:LINE: what is wrong"; a level with a problem is left out.
std::vector<Level> read(const std::string& file, const std::string& text, std::vector<std::string>& problems);

// Every "*.txt" file of folder, in the order of their names: the levels 1 to count, each exactly
// once, returned in level order. False when any problem was found (each added to problems).
bool readFolder(const std::string& folder, int count, std::vector<Level>& levels,
                std::vector<std::string>& problems);

} // namespace LevelSource

} // namespace bake
