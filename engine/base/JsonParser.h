#pragma once

#include <cstddef>
#include <string>

#include "rapidjson/document.h"

namespace engine {

// The one way the engine and the game parse a JSON file read from outside: without recursion (a
// hostile nesting depth cannot exhaust the stack), and refusing a text larger or deeper than any real
// data file, so a broken or hostile file costs a message and never a crash.
class JsonParser {
public:
    // Far above the largest baked file (the level file is about 100 KB).
    static constexpr std::size_t MAX_BYTES = 16u * 1024u * 1024u;
    // Objects and arrays inside each other; a layout's widget tree of 64 levels needs about 130.
    static constexpr int MAX_DEPTH = 256;

    // Parses text into document. False with the problem (no file name) when the text is too large,
    // nests too deeply or is not valid JSON; a syntax error reads "<syntaxWording> at offset N: why".
    static bool parse(const std::string& text, rapidjson::Document& document, std::string& problem,
                      const char* syntaxWording = "syntax error");
};

} // namespace engine
