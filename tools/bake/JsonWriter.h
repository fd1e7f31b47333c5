#pragma once

#include <string>
#include <vector>

namespace bake {

// A small writer of indented JSON for files that people read as well as programs: objects one
// member per line, and arrays opened with `inlineArray` (colours, grid rows) on one line.
// Numbers that are whole print as integers, others with at most three decimals, so the same
// input always gives the same bytes.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray(bool inlineArray = false);
    void endArray();
    void key(const std::string& name);

    void value(int number);
    void value(double number);
    void value(bool flag);
    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }

    // The text written so far, ending with a newline once the outermost value is closed.
    const std::string& text() const { return _out; }

private:
    struct Level {
        bool array;
        bool inlined;
        int count;
    };
    void beforeValue();
    void newline();
    static std::string quoted(const std::string& text);

    std::string _out;
    std::vector<Level> _levels;
    bool _afterKey = false;
};

} // namespace bake
