/*
 * Reads and writes the text form of an input run: a frame number, an event word and its values on
 * each line. load() checks the file and hands its contents to parse(), which strips comments,
 * splits each line into fields and has parseLine() turn them into an event. The state carried from
 * line to line is the previous frame, the line of the open touch and the last touch position. Any
 * bad line ends the parse with a message naming file and line, and leaves the script empty.
 * formatLine() goes the other way.
 */
#include "engine/platform/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace engine {

namespace {

const char* const EVENT_WORDS = "down X Y, move X Y, up X Y, cancel, key NAME or shot NAME.png";

// A field of the file for a message: at most a few dozen characters of it, so that a damaged line
// of megabytes is never echoed whole.
std::string shown(const std::string& field) {
    // A field of 40 characters is shown whole; one of 41 becomes its first 40 and three dots.
    constexpr std::size_t MOST = 40;
    return field.size() <= MOST ? field : field.substr(0, MOST) + "...";
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        // Blanks at the end of a line leave end equal to at, so they add no empty field.
        if (end > at) {
            fields.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return fields;
}

bool readFrame(const std::string& text, int& frame) {
    // Nine digits at most keep the sum below within 999999999, which a 32-bit long holds. Signs
    // fail the digit test, and leading zeros are accepted: "007" is frame 7.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > InputScript::MAX_FRAME) {
        return false;
    }
    frame = static_cast<int>(value);
    return true;
}

bool readCoordinate(const std::string& text, float& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Plain decimals only: strtod would also take "inf", "nan" and hexadecimal floats.
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos || end == text.c_str() ||
        *end != '\0' || errno == ERANGE || !std::isfinite(value) ||
        std::fabs(value) > InputScript::MAX_COORDINATE) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// The shortest of a few precisions that reads back as exactly the same float.
std::string formatCoordinate(float value) {
    char text[32];
    // Six digits keep common values short: 12.5 is written as "12.5". Where six lose something, as
    // 123.4567 cut to 123.457 does, the loop ends with nine, which are enough to bring back any
    // finite float exactly.
    for (const int digits : {6, 9}) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// One line's event into event; false with what is wrong in problem. openTouchLine is the line of
// the touch that is down (0 when none), kept across lines so that the touch phases stay in order.
bool parseLine(const std::vector<std::string>& fields, int previousFrame, int& openTouchLine,
               InputScript::Event& event, std::string& problem) {
    // The caller skips lines without fields, so fields[0] exists. A refused line may leave event
    // partly filled; the caller throws it away.
    if (!readFrame(fields[0], event.frame)) {
        problem = "the frame '" + shown(fields[0]) + "' is not a whole number from 0 to " +
                  std::to_string(InputScript::MAX_FRAME);
        return false;
    }
    // Equal frames pass, so several events can share one frame and keep their order in the file.
    if (event.frame < previousFrame) {
        problem = "frame " + std::to_string(event.frame) + " comes after frame " +
                  std::to_string(previousFrame) + "; lines go in frame order";
        return false;
    }
    if (fields.size() < 2) {
        problem = "frame " + shown(fields[0]) + " has no event (" + EVENT_WORDS + ")";
        return false;
    }
    const std::string& word = fields[1];
    // Values after the event word: "5 down 10 20" has four fields, so extra is 2.
    const std::size_t extra = fields.size() - 2;
    if (word == "down" || word == "move" || word == "up") {
        if (extra != 2) {
            problem = word + " takes X Y in design units, not " + std::to_string(extra) + " value" +
                      (extra == 1 ? "" : "s");
            return false;
        }
        for (int axis = 0; axis < 2; ++axis) {
            float& out = axis == 0 ? event.location.x : event.location.y;
            if (!readCoordinate(fields[2 + static_cast<std::size_t>(axis)], out)) {
                problem = std::string(axis == 0 ? "X" : "Y") + " '" +
                          shown(fields[2 + static_cast<std::size_t>(axis)]) +
                          "' is not a number of design units (at most 100000 either way)";
                return false;
            }
        }
        if (word == "down") {
            // Only one touch can be down at a time. Its line number doubles as the flag, which
            // works because lines count from 1.
            if (openTouchLine != 0) {
                problem = "down while the touch of line " + std::to_string(openTouchLine) + " is still down";
                return false;
            }
            event.kind = InputScript::Kind::Down;
            openTouchLine = event.line;
        } else {
            if (openTouchLine == 0) {
                problem = word + " with no touch down";
                return false;
            }
            event.kind = word == "move" ? InputScript::Kind::Move : InputScript::Kind::Up;
            // A move leaves the touch open; an up closes it, so that a new down is accepted.
            if (event.kind == InputScript::Kind::Up) {
                openTouchLine = 0;
            }
        }
        return true;
    }
    if (word == "cancel") {
        if (extra != 0) {
            problem =
                "cancel takes nothing after it, not '" + shown(fields[2]) + (extra > 1 ? " ..." : "") + "'";
            return false;
        }
        if (openTouchLine == 0) {
            problem = "cancel with no touch down";
            return false;
        }
        event.kind = InputScript::Kind::Cancel;
        // A cancel ends the touch just as an up does, so the next touch event must be a down.
        openTouchLine = 0;
        return true;
    }
    if (word == "key") {
        // Every key a recording can hold: all but Other, in their order.
        for (int k = 0; k < static_cast<int>(KeyCode::Other); ++k) {
            const KeyCode key = static_cast<KeyCode>(k);
            // The count is tested first because fields[2] exists only when something follows the
            // word. With no value or too many, no key matches and the message below is reached.
            if (extra == 1 && fields[2] == keyCodeName(key)) {
                // Back has a kind of its own, but key is filled in for it as well.
                event.kind = key == KeyCode::Back ? InputScript::Kind::KeyBack : InputScript::Kind::Key;
                event.key = key;
                return true;
            }
        }
        problem = extra == 0 ? "key needs the key's name (key back)"
                             : "key takes back, up, down, left, right, select, tab, pause, music, page-up, "
                               "page-down, scroll-up, scroll-down, focus-lost or focus-gained, not '" +
                                   shown(fields[2]) + (extra > 1 ? " ..." : "") + "'";
        return false;
    }
    if (word == "shot") {
        // The count must come before the name check, which reads fields[2].
        if (extra != 1 || !InputScript::isShotName(fields[2])) {
            problem = extra == 0
                          ? "shot needs a file name (NAME.png)"
                          : "shot takes one plain file name ending in .png (letters, digits, - _ .), not '" +
                                shown(fields[2]) + (extra > 1 ? " ..." : "") + "'";
            return false;
        }
        event.kind = InputScript::Kind::Shot;
        event.shot = fields[2];
        return true;
    }
    problem = "unknown event '" + shown(word) + "' (" + EVENT_WORDS + ")";
    return false;
}

} // namespace

bool InputScript::parse(const std::string& text, const std::string& fileName, std::string& error) {
    _events.clear();
    // Events gather in a local list and are moved into the script only after the last line passes,
    // so a failure never leaves half a script.
    std::vector<Event> events;
    int openTouchLine = 0;
    Vec2 lastTouch; // where a cancel happens: where the touch last was
    int lineNumber = 0;
    // A byte-order mark, as some editors put before UTF-8 text, is no part of the first line.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        // Steps over the newline. For a last line without one, at becomes size + 1, which ends the
        // loop.
        at = end + 1;
        ++lineNumber;
        if (line.find('\0') != std::string::npos) {
            error = fileName + ":" + std::to_string(lineNumber) + ": a NUL byte: this is not a text file";
            return false;
        }
        // A comment may follow an event: "12 down 5 5 # start" keeps only the part before the
        // sign. A line that is all comment ends up without fields and is skipped, but still counts
        // in the line numbers.
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        // Files with CRLF line ends would otherwise carry the carriage return into the last field
        // and fail its check.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> fields = splitFields(line);
        if (fields.empty()) {
            continue;
        }
        Event event;
        event.line = lineNumber;
        std::string problem;
        // The first event is compared with frame 0, so it may have any valid frame.
        if (!parseLine(fields, events.empty() ? 0 : events.back().frame, openTouchLine, event, problem)) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // A cancel line has no coordinates. After "3 down 10 20" and "4 move 15 20", "5 cancel"
        // gets the location 15, 20.
        if (event.kind == Kind::Cancel) {
            event.location = lastTouch;
        } else if (event.kind != Kind::KeyBack && event.kind != Kind::Key && event.kind != Kind::Shot) {
            lastTouch = event.location;
        }
        events.push_back(std::move(event));
    }
    _events = std::move(events);
    _fileName = fileName;
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    // Cleared before the checks, so a failed load does not leave the events of an earlier script.
    _events.clear();
    // Asked first, so that a folder or a pipe is refused instead of read (a pipe would wait forever).
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path + ": cannot be read (not a regular file)";
        return false;
    }
    // The size is tested before anything is read into memory; a file of exactly the limit is
    // accepted.
    if (status.st_size > MAX_FILE_BYTES) {
        error = path + ": " + std::to_string(status.st_size) +
                " bytes is too large for an input script (at most " + std::to_string(MAX_FILE_BYTES) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    // Copying from an empty file sets a fail flag on contents, not the bad flag of in, so an empty
    // file goes on to parse as a script without events.
    if (in.bad()) {
        error = path + ": cannot be read (a read error)";
        return false;
    }
    return parse(contents.str(), path, error);
}

// Returns the line without a newline, which the recorder adds. A cancel's location is left out,
// since parse() takes it from the touch before.
std::string InputScript::formatLine(const Event& event) {
    std::string line = std::to_string(event.frame);
    switch (event.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
        line += event.kind == Kind::Down ? " down " : event.kind == Kind::Move ? " move " : " up ";
        line += formatCoordinate(event.location.x) + " " + formatCoordinate(event.location.y);
        break;
    case Kind::Cancel:
        line += " cancel";
        break;
    case Kind::KeyBack:
        line += " key back";
        break;
    case Kind::Key:
        line += std::string(" key ") + keyCodeName(event.key);
        break;
    case Kind::Shot:
        line += " shot " + event.shot;
        break;
    }
    return line;
}

bool InputScript::isShotName(const std::string& name) {
    static const std::string suffix = ".png";
    // The name needs at least one character before the suffix, so ".png" alone is refused, and the
    // suffix must be lower case: "a.PNG" fails.
    if (name.size() <= suffix.size() || name.size() > 255 || name[0] == '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // No slash or blank gets through, so the name stays a single field of the line and cannot lead
    // into another folder.
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

} // namespace engine
