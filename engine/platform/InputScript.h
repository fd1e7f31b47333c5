#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Event.h"

namespace engine {

// A run's input as plain text, one event a line, with the frame it belongs to: the single touch
// going down, moving and going up at a point in design units (or cancelled, when the window is
// minimised during it), a release of the back key, and a screenshot taken once that frame is drawn. "#"
// starts a comment; blank lines are skipped.
//
//   12 down 270 480
//   14 move 330.5 480
//   15 up 330.5 480
//   40 down 100 100
//   41 cancel
//   90 key back
//   91 key up
//   92 shot menu.png
//
// Lines go in frame order; several lines may share a frame. A file that breaks the format is
// refused whole, with the file, the line and what is wrong, so that a replay never plays half a file.
class InputScript {
public:
    enum class Kind { Down, Move, Up, Cancel, KeyBack, Key, Shot };
    struct Event {
        int frame = 0;
        Kind kind = Kind::Down;
        KeyCode key = KeyCode::Back; // Key: any key but back ("key up", "key select", ...)
        Vec2 location;               // Down, Move, Up; for Cancel, where the touch last was
        std::string shot;            // Shot: a plain file name ending in ".png"
        int line = 0;                // where it was read (0 for an event not read from a file)
    };

    // Frames past this (about 46 hours at 60 frames a second) are refused as a damaged number.
    static constexpr int MAX_FRAME = 10'000'000;
    // Touch coordinates further than this from the origin are refused: no window reaches them.
    static constexpr double MAX_COORDINATE = 100'000.0;
    // Script files larger than this are refused before they are read.
    static constexpr long long MAX_FILE_BYTES = 16LL * 1024 * 1024;

    // Reads a whole script from text; fileName only names it in messages. On failure the script is
    // left empty and error says "FILE:LINE: what is wrong".
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    // Reads the file at path; a file that cannot be read is refused with its name and the reason.
    bool load(const std::string& path, std::string& error);

    const std::vector<Event>& getEvents() const { return _events; }
    // The name given to parse (the path for load).
    const std::string& getFileName() const { return _fileName; }
    // The frame of the last event, or -1 for a script with none.
    int getLastFrame() const { return _events.empty() ? -1 : _events.back().frame; }

    // The line that parse reads back as event (no newline); coordinates keep their exact float value.
    static std::string formatLine(const Event& event);
    // A name a shot may have: letters, digits, '-', '_' and '.', not starting with '.', ending in
    // ".png". No folders, so a script writes only into the folder the run was started in.
    static bool isShotName(const std::string& name);

private:
    std::vector<Event> _events;
    std::string _fileName;
};

} // namespace engine
