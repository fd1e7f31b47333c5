/*
 * Keeps two tables of callbacks, looked up by name when a call comes in. Registering a taken name
 * replaces its function, and registering an empty one removes the name. The returned bool tells
 * only whether the name was found, since the callbacks themselves return nothing.
 */
#include "engine/base/HostBridge.h"

#include <map>

namespace engine {

namespace {

struct Registry {
    std::map<std::string, HostBridge::Method> methods;
    std::map<std::string, HostBridge::Export> exports;
};

// Built on first use, so a registration made during static initialization elsewhere still finds
// the tables ready.
Registry& registry() {
    static Registry r;
    return r;
}

// "HostActivity" and "callGameExit" give the key "HostActivity.callGameExit".
std::string methodKey(const std::string& className, const std::string& method) {
    return className + "." + method;
}

} // namespace

void HostBridge::registerStaticMethod(const std::string& className, const std::string& method, Method fn) {
    const std::string key = methodKey(className, method);
    if (fn) {
        registry().methods[key] = std::move(fn);
    } else {
        registry().methods.erase(key);
    }
}

bool HostBridge::callStaticMethod(const std::string& className, const std::string& method) {
    auto& methods = registry().methods;
    auto it = methods.find(methodKey(className, method));
    if (it == methods.end()) {
        return false;
    }
    // A copy, so the method may re-register or reset the bridge while it runs.
    Method fn = it->second;
    fn();
    return true;
}

void HostBridge::registerExport(const std::string& name, Export fn) {
    if (fn) {
        registry().exports[name] = std::move(fn);
    } else {
        registry().exports.erase(name);
    }
}

bool HostBridge::callExport(const std::string& name, int argument) {
    auto& exports = registry().exports;
    auto it = exports.find(name);
    if (it == exports.end()) {
        return false;
    }
    // Copied for the same reason as in callStaticMethod: erasing the entry during the call would
    // otherwise destroy the function being run.
    Export fn = it->second;
    fn(argument);
    return true;
}

void HostBridge::reset() {
    registry().methods.clear();
    registry().exports.clear();
}

} // namespace engine
