/*
 * Checks the text format in which touches, keys and screenshots are written one per line, both as
 * it is read into events and as it is written out. Reading goes through parse or load, which
 * either fill the script's event list or return false with a message and an empty list. Writing
 * goes through formatLine, used directly or by way of a recorder whose file is then loaded again.
 * Most comparisons turn events back into text, so a test can list what it expects as plain lines.
 */
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/InputRecorder.h"
#include "tests/engine/support/TestAssets.h"

namespace engine {
namespace {

using Kind = InputScript::Kind;

std::string describe(const InputScript::Event& e) {
    return std::to_string(e.line) + ":" + InputScript::formatLine(e);
}

std::vector<std::string> described(const InputScript& script) {
    std::vector<std::string> lines;
    for (const InputScript::Event& e : script.getEvents()) {
        lines.push_back(describe(e));
    }
    return lines;
}

TEST(InputScript, ReadsEveryEventWithItsFrameAndLineAndSkipsCommentsAndBlankLines) {
    // One text covers the loose spellings a hand-edited file may have: leading spaces, a tab as
    // separator, a comment after an event, a CRLF ending, an exponent (1e2 reads as 100) and a
    // last line with no newline.
    const std::string text = "# a recording\n"
                             "\n"
                             "0 shot start.png\n"
                             "  12\tdown 270 480   # the first touch\r\n"
                             "12 move 300.25 -4.5\n"
                             "15 up 1e2 480\n"
                             "   \n"
                             "90 key back\n"
                             "90 shot menu_2-b.png\n"
                             "95 down 5 5\n"
                             "96 cancel";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "play.txt", error)) << error;
    EXPECT_EQ(described(script),
              (std::vector<std::string>{"3:0 shot start.png", "4:12 down 270 480", "5:12 move 300.25 -4.5",
                                        "6:15 up 100 480", "8:90 key back", "9:90 shot menu_2-b.png",
                                        "10:95 down 5 5", "11:96 cancel"}));
    EXPECT_EQ(script.getLastFrame(), 96);
    EXPECT_EQ(script.getFileName(), "play.txt");

    // The same script is parsed again, so this also shows that a new parse drops the eight events
    // of the one before.
    ASSERT_TRUE(script.parse("# nothing but a comment\n", "empty.txt", error));
    EXPECT_TRUE(script.getEvents().empty());
    // With no events the last frame is -1, which keeps an empty script apart from one whose last
    // event is at frame 0.
    EXPECT_EQ(script.getLastFrame(), -1);
}

TEST(InputScript, RefusesABadLineWithTheFileTheLineAndWhatIsWrong) {
    // The text is a std::string because the last case holds a NUL byte, where a C string would
    // end. Its length of 21 is given by hand: 11 characters with the first newline, 5 for "2 key",
    // the NUL, and 4 for "back".
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"5 jump 1 2",
         "s.txt:1: unknown event 'jump' (down X Y, move X Y, up X Y, cancel, key NAME or shot NAME.png)"},
        {"# ok\n-1 down 1 2", "s.txt:2: the frame '-1' is not a whole number from 0 to 10000000"},
        {"10000001 key back", "s.txt:1: the frame '10000001' is not a whole number from 0 to 10000000"},
        {"1x key back", "s.txt:1: the frame '1x' is not a whole number from 0 to 10000000"},
        {"9 key back\n5 key back", "s.txt:2: frame 5 comes after frame 9; lines go in frame order"},
        {"7",
         "s.txt:1: frame 7 has no event (down X Y, move X Y, up X Y, cancel, key NAME or shot NAME.png)"},
        {"7 down 1", "s.txt:1: down takes X Y in design units, not 1 value"},
        {"7 down 1 2 3", "s.txt:1: down takes X Y in design units, not 3 values"},
        {"7 down x 2", "s.txt:1: X 'x' is not a number of design units (at most 100000 either way)"},
        {"7 down 1 nan", "s.txt:1: Y 'nan' is not a number of design units (at most 100000 either way)"},
        {"7 down inf 2", "s.txt:1: X 'inf' is not a number of design units (at most 100000 either way)"},
        {"7 down 0x10 2", "s.txt:1: X '0x10' is not a number of design units (at most 100000 either way)"},
        {"7 down 1e300 2", "s.txt:1: X '1e300' is not a number of design units (at most 100000 either way)"},
        {"7 down 1 2\n8 down 3 4", "s.txt:2: down while the touch of line 1 is still down"},
        {"7 move 1 2", "s.txt:1: move with no touch down"},
        {"7 down 1 2\n8 up 1 2\n9 up 1 2", "s.txt:3: up with no touch down"},
        {"7 cancel", "s.txt:1: cancel with no touch down"},
        {"7 down 1 2\n8 cancel 1 2", "s.txt:2: cancel takes nothing after it, not '1 ...'"},
        {"7 down 1 2\n8 cancel\n9 up 1 2", "s.txt:3: up with no touch down"},
        {"7 key", "s.txt:1: key needs the key's name (key back)"},
        {"7 key home",
         "s.txt:1: key takes back, up, down, left, right, select, tab, pause, music, page-up, page-down, "
         "scroll-up, scroll-down, focus-lost or "
         "focus-gained, not 'home'"},
        {"7 shot", "s.txt:1: shot needs a file name (NAME.png)"},
        {"7 shot ../up.png",
         "s.txt:1: shot takes one plain file name ending in .png (letters, digits, - _ .), not '../up.png'"},
        {"7 shot a.jpg",
         "s.txt:1: shot takes one plain file name ending in .png (letters, digits, - _ .), not 'a.jpg'"},
        {"7 shot .png",
         "s.txt:1: shot takes one plain file name ending in .png (letters, digits, - _ .), not '.png'"},
        {"7 shot a.png b.png",
         "s.txt:1: shot takes one plain file name ending in .png (letters, digits, - _ .), not 'a.png ...'"},
        {std::string("1 key back\n2 key\0back", 21), "s.txt:2: a NUL byte: this is not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        // A good parse first puts one event in the script. Without it, the check for an empty list
        // below would pass even if a refused parse left old events behind.
        ASSERT_TRUE(script.parse("0 key back", "before.txt", error));
        EXPECT_FALSE(script.parse(c.text, "s.txt", error));
        // The whole message is compared, so a change of wording, or of the list of key names, has
        // to be made in the cases as well.
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(script.getEvents().empty()) << "a refused file leaves nothing to play";
    }
}

TEST(InputScript, WrittenLinesReadBackAsExactlyTheSameEvents) {
    // Window points converted to design units are rarely round numbers; a replay needs the same floats.
    const std::vector<Vec2> points = {{270, 480},
                                      {0.1f, -0.3f},
                                      {123.456787f, 959.999939f},
                                      {1.0f / 3.0f, 2.0f / 3.0f},
                                      {-99999.9922f, 1e-7f}};
    InputScript::Event event;
    event.frame = 42;
    std::string text;
    for (const Vec2& p : points) {
        // Down, move, up in this order keep the text valid for every point, since a move or an up
        // needs a touch down and a second down is refused. All fifteen events share frame 42,
        // because equal frames are in order.
        for (const Kind kind : {Kind::Down, Kind::Move, Kind::Up}) {
            event.kind = kind;
            event.location = p;
            text += InputScript::formatLine(event) + "\n";
        }
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "round-trip.txt", error)) << error;
    ASSERT_EQ(script.getEvents().size(), points.size() * 3);
    // Each point gave three lines in a row, so event i belongs to point i / 3: events 3, 4 and 5
    // all carry points[1].
    for (std::size_t i = 0; i < script.getEvents().size(); ++i) {
        const InputScript::Event& read = script.getEvents()[i];
        EXPECT_EQ(read.frame, 42);
        // Compared for exact equality, not nearness: a replay that is off by the last bit of a
        // float would fail here.
        EXPECT_EQ(read.location.x, points[i / 3].x) << InputScript::formatLine(read);
        EXPECT_EQ(read.location.y, points[i / 3].y) << InputScript::formatLine(read);
    }
    EXPECT_EQ(text.substr(0, text.find('\n')), "42 down 270 480") << "round values stay short";
}

TEST(InputScript, LoadNamesAFileThatCannotBeReadAndWhy) {
    enginetest::TempAssetFolder folder("input-script-test");
    folder.write("game.txt", "3 down 10 20\n3 up 10 20\n4 spin\n");
    InputScript script;
    std::string error;
    // Messages from load begin with the path it was given, where parse uses the name passed to it.
    EXPECT_FALSE(script.load(folder.path() + "/game.txt", error));
    EXPECT_EQ(error, folder.path() +
                         "/game.txt:3: unknown event 'spin' (down X Y, move X Y, up X Y, cancel, key "
                         "NAME or shot NAME.png)");
    EXPECT_FALSE(script.load(folder.path() + "/missing.txt", error));
    EXPECT_EQ(error, folder.path() + "/missing.txt: cannot be read (No such file or directory)");
    // The folder exists, so the reason differs from that of a missing file.
    EXPECT_FALSE(script.load(folder.path(), error));
    EXPECT_EQ(error, folder.path() + ": cannot be read (not a regular file)");
}

TEST(InputRecorder, WritesTheHeaderAndEachEventAtOnceAsLinesThatReadBack) {
    enginetest::TempAssetFolder folder("input-recorder-test");
    const std::string path = folder.path() + "/rec.txt";
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, {"recorded by a test", "seed 4"}, error)) << error;
    // The kind is left at its default, and the expected "3 down" below relies on that default
    // being Down.
    InputScript::Event event;
    event.frame = 3;
    event.location = {10.5f, 20};
    recorder.record(event);
    // Frame and kind change while the location stays, hence "up 10.5 20".
    event.frame = 4;
    event.kind = Kind::Up;
    recorder.record(event);
    // Before close: every line is already in the file (a run that is killed keeps its input).
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "# recorded by a test\n# seed 4\n3 down 10.5 20\n4 up 10.5 20\n");
    EXPECT_TRUE(recorder.close(error));
    InputScript script;
    ASSERT_TRUE(script.load(path, error)) << error;
    EXPECT_EQ(described(script), (std::vector<std::string>{"3:3 down 10.5 20", "4:4 up 10.5 20"}));

    // The closed recorder is used again, and a failed open must leave it not open.
    EXPECT_FALSE(recorder.open(folder.path() + "/no/such/folder/rec.txt", {}, error));
    EXPECT_EQ(error,
              folder.path() + "/no/such/folder/rec.txt: cannot be written (No such file or directory)");
    EXPECT_FALSE(recorder.isOpen());
}

// Every key the recorder can write is one the reader reads back, whatever its name.
TEST(InputRecorder, EveryKeyItRecordsIsReadBack) {
    enginetest::TempAssetFolder folder("input-recorder-keys");
    const std::string path = folder.path() + "/keys.txt";
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, {}, error)) << error;
    std::vector<KeyCode> keys;
    // Takes the values from 0 up to, but not including, Other, so a key added before Other is
    // tested without a change here.
    for (int k = 0; k < static_cast<int>(KeyCode::Other); ++k) {
        keys.push_back(static_cast<KeyCode>(k));
        InputScript::Event event;
        event.frame = 100 + k;
        // Back has an event kind of its own; every other key is a Key event told apart by its
        // code.
        event.kind = keys.back() == KeyCode::Back ? Kind::KeyBack : Kind::Key;
        event.key = keys.back();
        recorder.record(event);
    }
    ASSERT_TRUE(recorder.close(error)) << error;
    InputScript script;
    ASSERT_TRUE(script.load(path, error)) << error;
    // Stops the test on a missing event, so that the loop below does not index past the end.
    ASSERT_EQ(script.getEvents().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(script.getEvents()[i].key, keys[i]) << keyCodeName(keys[i]);
    }
}

// A damaged line of megabytes is refused with a few dozen of its characters, not all of them; a
// byte-order mark before the first line is skipped.
TEST(InputScript, QuotesAtMostAFewDozenCharactersAndSkipsAByteOrderMark) {
    InputScript script;
    std::string error;
    const std::string huge(15 * 1024 * 1024, 'x');
    // The huge word stands in turn as event name, frame, key name, X and shot name, since each has
    // its own message that quotes it.
    for (const std::string& line :
         {"1 " + huge, huge + " down 1 1", "1 key " + huge, "1 down " + huge + " 2", "1 shot " + huge}) {
        EXPECT_FALSE(script.parse("0 key back\n" + line + "\n", "big.txt", error));
        // The failure text is cut as well, or a broken limit would print megabytes.
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix without scanning the rest.
        EXPECT_EQ(error.rfind("big.txt:2: ", 0), 0u) << error.substr(0, 300);
        EXPECT_NE(error.find(std::string(40, 'x') + "..."), std::string::npos) << error.substr(0, 300);
    }
    // The mark is a separate literal because a hex escape takes in all the hex digits that follow:
    // "\xBF12" would be one escape.
    ASSERT_TRUE(script.parse("\xEF\xBB\xBF"
                             "12 down 270 480\n13 up 270 480\n",
                             "bom.txt", error))
        << error;
    EXPECT_EQ(described(script), (std::vector<std::string>{"1:12 down 270 480", "2:13 up 270 480"}));
}

TEST(InputRecorder, AFailedWriteIsReportedAtClose) {
    InputRecorder recorder;
    std::string error;
    // /dev/full takes the open and refuses every write.
    if (!recorder.open("/dev/full", {}, error)) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // What is recorded does not matter, as the device refuses any write; the failure is looked for
    // at close.
    recorder.record(InputScript::Event{});
    EXPECT_FALSE(recorder.close(error));
    EXPECT_EQ(error, "/dev/full: cannot be written (No space left on device); the recording stops there");
}

} // namespace
} // namespace engine
