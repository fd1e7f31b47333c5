// The replay file: any bytes as an input script. What is read must read back the same: every event
// written out as its line and read again gives that line again, so a recording replays as it was made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    std::string error;
    if (!script.parse(text, "fuzz.txt", error)) {
        return error.empty() ? 1 : 0; // a refusal always says why
    }
    std::string written;
    for (const engine::InputScript::Event& event : script.getEvents()) {
        written += engine::InputScript::formatLine(event) + "\n";
    }
    engine::InputScript again;
    if (!again.parse(written, "again.txt", error) || again.getEvents().size() != script.getEvents().size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < again.getEvents().size(); ++i) {
        if (engine::InputScript::formatLine(again.getEvents()[i]) !=
            engine::InputScript::formatLine(script.getEvents()[i])) {
            __builtin_trap();
        }
    }
    return 0;
}
