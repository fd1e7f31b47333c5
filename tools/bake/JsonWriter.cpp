/*
 * Builds JSON text piece by piece in a string, with two spaces of indent per open level. A stack
 * of levels records how many entries each open object or array has and whether it is written on
 * one line. Keys, values and opening brackets all pass through beforeValue, which places commas
 * and line breaks.
 */
#include "tools/bake/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace bake {

void JsonWriter::newline() {
    _out += '\n';
    _out.append(_levels.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    // A value after its key needs no separator. The key has already been counted as the entry, so
    // the count stays as it is.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_levels.empty()) {
        return;
    }
    Level& level = _levels.back();
    if (level.count > 0) {
        _out += ',';
        if (level.inlined) {
            _out += ' ';
        }
    }
    if (!level.inlined) {
        newline();
    }
    ++level.count;
}

void JsonWriter::beginObject() {
    beforeValue();
    _out += '{';
    _levels.push_back({false, false, 0});
}

void JsonWriter::endObject() {
    bool empty = _levels.back().count == 0;
    // Popping first gives the closing brace its parent's indent. An empty object stays as {}.
    _levels.pop_back();
    if (!empty) {
        newline();
    }
    _out += '}';
    if (_levels.empty()) {
        _out += '\n';
    }
}

void JsonWriter::beginArray(bool inlineArray) {
    beforeValue();
    _out += '[';
    // An array inside an inline array is inline too, whatever the caller asked for. Objects always
    // start as multi-line.
    bool inlined = inlineArray || (!_levels.empty() && _levels.back().inlined);
    _levels.push_back({true, inlined, 0});
}

void JsonWriter::endArray() {
    // Copied, because the pop destroys the entry on the stack.
    Level level = _levels.back();
    _levels.pop_back();
    if (!level.inlined && level.count > 0) {
        newline();
    }
    _out += ']';
    if (_levels.empty()) {
        _out += '\n';
    }
}

void JsonWriter::key(const std::string& name) {
    beforeValue();
    _out += quoted(name);
    _out += ": ";
    _afterKey = true;
}

void JsonWriter::value(int number) {
    beforeValue();
    _out += std::to_string(number);
}

void JsonWriter::value(double number) {
    beforeValue();
    // Three decimals are kept: 2.0004 is written as 2, and 0.25 goes through 0.250 to 0.25. The
    // integer branch also turns a tiny negative such as -0.0004 into 0.
    double rounded = std::round(number * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) {
        _out += std::to_string(static_cast<long long>(rounded));
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string text = buffer;
    while (text.back() == '0') {
        text.pop_back();
    }
    _out += text;
}

void JsonWriter::value(bool flag) {
    beforeValue();
    _out += flag ? "true" : "false";
}

void JsonWriter::value(const std::string& text) {
    beforeValue();
    _out += quoted(text);
}

std::string JsonWriter::quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace bake
