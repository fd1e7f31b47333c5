/*
 * Turns the designers' level text into Level values, gathering complaints as it goes rather than
 * stopping at the first. read passes once over the lines of a text and fills a Draft from the key
 * lines; a "level" line or the end of the text closes the draft, which is kept only if nothing was
 * wrong with it. readFolder hands each ".txt" file to read in name order and merges the results by
 * id, so that duplicates and gaps show up across files. Both add to the caller's problems list and
 * never clear it, and cellCode decides what counts as a board character throughout.
 */
#include "tools/bake/LevelSource.h"

#include "game/data/BlockKinds.h"
#include "game/data/GoalKinds.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace bake {

namespace LevelSource {

namespace {

// One character per cell code, 0 to 12. A hole is also written as a space.
constexpr char kCells[] = ".osmiF*SMjknN";
// The 1 taken off is the string's terminating zero.
static_assert(sizeof kCells - 1 == BLOCK_KIND_COUNT, "one character per block kind");
constexpr int kMaxMoves = 99;

// Splits at any run of whitespace, tabs included. A blank line gives an empty list, which callers
// must test for before looking at the first word.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// Accepts text only if the whole of it is a decimal number within low to high; out is left
// untouched on failure. "12x" fails because strtol stops at the x, and a value too big for a long
// fails through errno, which must be zeroed first because strtol does not clear it.
bool number(const std::string& text, int low, int high, int& out) {
    // Without this test an empty text would pass as 0, since strtol then leaves end on the
    // terminating zero.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Must list the same keys that read handles. read uses it to tell a key line straight after a
// board from a mistyped row, so a key left out here would be reported as a bad cell in that place.
bool isKey(const std::string& word) {
    for (const char* key : {"level", "name", "colours", "moves", "stars", "boss", "goal", "worn", "board"}) {
        if (word == key) {
            return true;
        }
    }
    return false;
}

// A row may hold spaces as holes but not consist of them alone, so that a blank line can end a
// board. No key can be taken for a row, as each has at least one letter that is no cell, such as
// the v in "moves".
bool isBoardRow(const std::string& line) {
    if (line.find_first_not_of(' ') == std::string::npos) {
        return false;
    }
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || cellCode(c) >= 0; });
}

// Dropping the '\r' makes files with Windows line ends read like the others. Trailing spaces go
// too, so a hole column at the right edge of a board has to be drawn with '.' in at least one row
// to count towards the width.
std::string trimmedRight(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

// The level being read, with what it has been given so far.
struct Draft {
    // The has flags turn true only once their line was read without error, which lets finish name
    // what is lacking.
    Level level;
    bool hasColours = false;
    bool hasMoves = false;
    bool hasStars = false;
    bool hasBoard = false;
    int goals = 0;
    // Runs parallel to level.worn: entry i is the source line of piece i, so the two must grow
    // together.
    std::vector<int> wornLines;
};

} // namespace

// The position in kCells is the code, so 's' gives 2. The loop stops short of the string's
// terminating zero, so a zero character gives -1.
int cellCode(char c) {
    if (c == ' ') {
        return 0;
    }
    for (int code = 0; code < BLOCK_KIND_COUNT; ++code) {
        if (kCells[code] == c) {
            return code;
        }
    }
    return -1;
}

// A hole comes back as '.', never as a space, and a code outside the table as '?'.
char cellChar(int code) {
    return isBlockKind(code) ? kCells[code] : '?';
}

// Works as a small state machine: open says a "level" line has been seen and its draft is not yet
// closed, broken that this draft has a problem. A broken level is still read to its end, so that
// one run reports as much as possible.
std::vector<Level> read(const std::string& file, const std::string& text,
                        std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(trimmedRight(line));
        }
    }
    std::vector<Level> levels;
    auto at = [&file](int line) { return file + ":" + std::to_string(line) + ": "; };

    Draft draft;
    bool open = false;
    bool broken = false;
    auto problem = [&](int line, const std::string& what) {
        problems.push_back(at(line) + what);
        broken = true;
    };
    // Closes the current draft: checks it and moves it to levels if it passed. The checks go from
    // cheap to dependent, each later one running only on a draft that is unbroken so far.
    auto finish = [&]() {
        if (!open) {
            return;
        }
        Level& level = draft.level;
        const std::string name = "level " + std::to_string(level.id + 1);
        // Only the first missing line is named, in this order.
        const char* missing = !draft.hasColours ? "colours"
                              : !draft.hasMoves ? "moves"
                              : !draft.hasStars ? "stars"
                              : !draft.hasBoard ? "board"
                                                : nullptr;
        if (missing) {
            problem(level.line, name + " has no \"" + missing + "\" line");
        }
        // Worn pieces are compared with the board only here, because their lines may come before
        // the board's. A board of 8 rows has rows 0 to 7, so row 8 is off it. The loop ends at the
        // first piece that is off.
        for (std::size_t i = 0; !broken && i < level.worn.size(); ++i) {
            const auto& piece = level.worn[i];
            if (piece[0] >= level.row || piece[1] >= level.col) {
                problem(draft.wornLines[i], "the worn piece at row " + std::to_string(piece[0]) + " column " +
                                                std::to_string(piece[1]) + " is off the " +
                                                std::to_string(level.row) + " x " +
                                                std::to_string(level.col) + " board");
            }
        }
        // levelProblem sees only levels that have all their required lines; an empty answer means
        // it found nothing.
        if (!broken) {
            const std::string why = levelProblem(level);
            if (!why.empty()) {
                problem(level.line, name + ": " + why);
            }
        }
        if (!broken) {
            levels.push_back(level);
        }
        open = false;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        const std::vector<std::string> w = words(line);
        // The empty test has to come first, as w[0] does not exist for a blank line.
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        const std::string& key = w[0];
        if (key == "level") {
            // The previous level must be closed before its draft and broken flag are reset on the
            // next lines.
            finish();
            draft = Draft{};
            broken = false;
            // Set even if the number turns out to be bad, so that the lines below belong to this
            // broken level and are not reported as standing before the first one.
            open = true;
            int number_ = 0;
            if (w.size() != 2 || !number(w[1], 1, 999, number_)) {
                problem(lineNumber, "\"level\" takes the level's number, 1 or more");
                continue;
            }
            // Ids count from 0 while the text counts from 1: "level 12" has id 11.
            draft.level.id = number_ - 1;
            draft.level.file = file;
            draft.level.line = lineNumber;
            char name[24];
            // A default that a "name" line may replace. Level 3 becomes "level_03" and level 120
            // "level_120"; the limit of 999 keeps it well within the buffer.
            std::snprintf(name, sizeof name, "level_%02d", number_);
            draft.level.name = name;
            continue;
        }
        if (!open) {
            problem(lineNumber, "\"" + key + "\" before the first \"level\" line");
            broken = false;
            continue;
        }
        Level& level = draft.level;
        // Reads the single number of a key such as "moves 22"; on failure it reports the allowed
        // range and leaves out as it was.
        auto one = [&](int low, int high, int& out) {
            if (w.size() != 2 || !number(w[1], low, high, out)) {
                problem(lineNumber, "\"" + key + "\" takes one number from " + std::to_string(low) + " to " +
                                        std::to_string(high));
                return false;
            }
            return true;
        };
        if (key == "name") {
            // Takes the rest of the line itself instead of the split words, so that spaces inside
            // the name survive.
            const std::size_t start = line.find_first_not_of(' ', line.find("name") + 4);
            level.name = start == std::string::npos ? "" : line.substr(start);
            if (level.name.empty()) {
                problem(lineNumber, "\"name\" takes the level's name");
            }
        } else if (key == "colours") {
            draft.hasColours = one(1, 6, level.colorType);
        } else if (key == "moves") {
            draft.hasMoves = one(1, kMaxMoves, level.stepNum);
        } else if (key == "stars") {
            int third = 0;
            // "stars 960" gives 480, 720 and 960; the divisions round down, so 5 gives 2, 3 and 5.
            // The upper limit keeps third * 3 within an int.
            if (one(1, 1000000, third)) {
                // Only the third star's score is read; the other two stand at a half and three quarters.
                level.starNumdata = {third / 2, third * 3 / 4, third};
                draft.hasStars = true;
            }
        } else if (key == "boss") {
            if (w.size() != 1) {
                problem(lineNumber, "\"boss\" takes nothing after it");
            }
            level.isBoss = true;
        } else if (key == "goal") {
            // The goal kinds by the names the reports give them.
            int goal = 0;
            // goal stays 0 when no kind has the given name, and the size test guards w[1] on a
            // bare "goal" line.
            for (int kind = FIRST_COLOUR_GOAL; kind <= LAST_GOAL_KIND; ++kind) {
                if (w.size() > 1 && w[1] == goalName(kind)) {
                    goal = kind;
                }
            }
            int need = 0;
            if (w.size() != 3 || goal == 0 || !number(w[2], 1, 999, need)) {
                problem(lineNumber, "\"goal\" takes a kind (colour1 to colour5, three-hit, soil, star) and "
                                    "how many, 1 to 999");
            } else if (draft.goals == GOAL_SLOTS) {
                problem(lineNumber, "a level has at most four goals");
            } else {
                // Goals fill the slots in the order written; the test above keeps the index below
                // GOAL_SLOTS.
                level.taskdata[static_cast<std::size_t>(draft.goals++)] = {goal, need};
            }
        } else if (key == "worn") {
            // worn HITS at ROW COLUMN
            int hits = 0, row = 0, col = 0;
            // The size is tested first, which makes w[1] to w[4] valid in the tests after it. The
            // row here counts from the bottom, like the finished grid and unlike the drawn board.
            if (w.size() != 5 || w[2] != "at" || !number(w[1], 0, 2, hits) || !number(w[3], 0, 8, row) ||
                !number(w[4], 0, 8, col)) {
                problem(lineNumber, "\"worn\" takes the hits left (0 to 2), \"at\", and the row (from the "
                                    "bottom, 0 first) and column (from the left, 0 first)");
            } else {
                level.worn.push_back({row, col, hits});
                draft.wornLines.push_back(lineNumber);
            }
        } else if (key == "board") {
            if (w.size() != 1) {
                problem(lineNumber, "\"board\" takes nothing after it; its rows follow, top row first");
                continue;
            }
            if (draft.hasBoard) {
                problem(lineNumber, "a second board");
                continue;
            }
            std::vector<std::string> rows;
            // Looks one line ahead and moves i only over real rows, so the outer loop neither
            // reads a row as a key nor misses the line that ended the board.
            while (i + 1 < lines.size() && isBoardRow(lines[i + 1])) {
                rows.push_back(lines[++i]);
            }
            // The board ends at a blank line, a comment or the next key; any other line is a row
            // with a character that is no cell.
            const std::string next = i + 1 < lines.size() ? lines[i + 1] : "";
            const std::vector<std::string> nextWords = words(next);
            if (!nextWords.empty() && nextWords[0][0] != '#' && !isKey(nextWords[0])) {
                // Always finds a character: the line is not blank and isBoardRow refused it, so at
                // least one character is no cell.
                const auto c = std::find_if(next.begin(), next.end(),
                                            [](char ch) { return ch != ' ' && cellCode(ch) < 0; });
                problem(lineNumber + static_cast<int>(rows.size()) + 1,
                        std::string("'") + *c + "' in column " + std::to_string(c - next.begin() + 1) +
                            " of the board is not a cell (one of " + kCells + " or a space)");
                // Steps over the bad row, which the outer loop would otherwise report again as an
                // unknown key.
                ++i;
                continue;
            }
            if (rows.empty()) {
                problem(lineNumber, "the board has no rows");
                continue;
            }
            // The longest row sets the width; shorter ones keep the 0 of a hole in their missing
            // cells on the right.
            std::size_t width = 0;
            for (const std::string& row : rows) {
                width = std::max(width, row.size());
            }
            level.row = static_cast<int>(rows.size());
            level.col = static_cast<int>(width);
            level.zhenxing.assign(rows.size(), std::vector<int>(width, 0));
            // With 8 rows, the first one drawn goes to grid row 7 and the last one to row 0.
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // Drawn top row first; row 0 of the grid is the bottom row.
                std::vector<int>& cells = level.zhenxing[rows.size() - 1 - r];
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    cells[c] = cellCode(rows[r][c]);
                }
            }
            draft.hasBoard = true;
        } else {
            problem(lineNumber,
                    "\"" + key +
                        "\" is not a level key (name, colours, moves, goal, stars, boss, worn, board)");
        }
    }
    // The last level has no "level" line after it to close it.
    finish();
    return levels;
}

bool readFolder(const std::string& folder, int count, std::vector<Level>& levels,
                std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    // The caller's list may already hold problems, so success is judged by whether it grew.
    const std::size_t before = problems.size();
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // An unreadable folder gives an empty loop rather than an exception, so the error shows only
    // here.
    if (error) {
        problems.push_back(folder + ": the levels folder cannot be read: " + error.message());
        return false;
    }
    // Directory order is unspecified. Sorting keeps the reports the same from run to run, and
    // settles which of two duplicates counts as the first.
    std::sort(files.begin(), files.end());
    // Files are named as the folder's own name and theirs, such as "levels/chapter1.txt".
    const std::string shown = fs::path(folder).lexically_normal().filename().empty()
                                  ? fs::path(folder).lexically_normal().parent_path().filename().string()
                                  : fs::path(folder).lexically_normal().filename().string();
    std::map<int, Level> byId;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = shown + "/" + path.filename().string();
        // Tests the file stream and not text, whose fail bit is also set by an empty file; such a
        // file simply has no levels.
        if (!in) {
            problems.push_back(name + ": cannot be read");
            continue;
        }
        for (Level& level : read(name, text.str(), problems)) {
            // Ids start at 0, so with a count of 50 the id 50, written as level 51, is already too
            // far.
            if (level.id >= count) {
                problems.push_back(name + ":" + std::to_string(level.line) + ": level " +
                                   std::to_string(level.id + 1) + " is past the last level, " +
                                   std::to_string(count));
                continue;
            }
            const auto known = byId.find(level.id);
            if (known != byId.end()) {
                problems.push_back(name + ":" + std::to_string(level.line) + ": level " +
                                   std::to_string(level.id + 1) + " is already written at " +
                                   known->second.file + ":" + std::to_string(known->second.line));
                continue;
            }
            byId.emplace(level.id, level);
        }
    }
    for (int id = 0; id < count; ++id) {
        // Gaps are looked for only if nothing else went wrong, since a level dropped for a problem
        // would look missing too. The report itself makes the list grow, so only the first gap is
        // named.
        if (byId.find(id) == byId.end() && problems.size() == before) {
            problems.push_back(shown + ": level " + std::to_string(id + 1) + " is written nowhere");
        }
    }
    // The list is replaced even when the result is false. The map yields ascending ids, so after
    // success levels[i] has id i.
    levels.clear();
    for (auto& entry : byId) {
        levels.push_back(entry.second);
    }
    return problems.size() == before;
}

} // namespace LevelSource

} // namespace bake
