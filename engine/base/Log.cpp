#include "engine/base/Log.h"

#include <cstdio>
#include <unordered_set>

namespace engine {

namespace {

struct LogState {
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
    if (s.sink) {
        s.sink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void Log::warnOnce(const std::string& key, const std::string& text) {
    if (state().reported.insert(key).second) {
        message(text);
    }
}

void Log::setSink(Sink sink) {
    state().sink = std::move(sink);
}

void Log::resetOnce() {
    state().reported.clear();
}

} // namespace engine
