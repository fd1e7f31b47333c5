/*
 * Sends messages to the installed sink, or to stderr when there is none. One shared state holds
 * the sink and the keys already reported, and every access to them takes its lock.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {

// The mutex is recursive because warnOnce calls message while holding it; a sink may log again for
// the same reason.
struct LogState {
    // Messages may come from a loading thread (the music) as well as the main one.
    std::recursive_mutex mutex;
    Log::Sink sink;
    std::unordered_set<std::string> reported;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void Log::message(const std::string& text) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.sink) {
        s.sink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void Log::warnOnce(const std::string& key, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    // insert gives true only for a new key, so testing and recording are one step.
    if (state().reported.insert(key).second) {
        message(text);
    }
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void Log::resetOnce() {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().reported.clear();
}

} // namespace engine
