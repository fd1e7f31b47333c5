#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's one message channel (stderr by default). Messages about bad files go through
// warnOnce, so a broken asset is reported once per file however often the game asks for it.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void message(const std::string& text);
    // Reports text only the first time key is seen (key is usually the file name).
    static void warnOnce(const std::string& key, const std::string& text);
    // Replaces the output; an empty sink restores stderr. Tests capture messages this way.
    static void setSink(Sink sink);
    // Forgets which keys were reported (tests).
    static void resetOnce();
};

} // namespace engine
