#pragma once

#include <functional>
#include <string>

namespace engine {

// The seam between the game and the platform host. The host registers the static methods that the
// game may call ("callGameExit" on "HostActivity"); a call to one that is not registered is skipped.
// The game registers the functions it exports ("setSoundOn"), which the host calls by name.
class HostBridge {
public:
    using Method = std::function<void()>;
    using Export = std::function<void(int)>;

    static void registerStaticMethod(const std::string& className, const std::string& method, Method fn);
    // Runs the method; false, silently, when the host has none by that name.
    static bool callStaticMethod(const std::string& className, const std::string& method);
    static void registerExport(const std::string& name, Export fn);
    static bool callExport(const std::string& name, int argument);
    // Forgets every registration (tests).
    static void reset();
};

} // namespace engine
