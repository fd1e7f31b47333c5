// The engine's KeyValueStore on the web platform: the same keys, types and defaults, kept in the
// browser's localStorage, one item a key ("<save folder>/<key>" holding "<type> <value>", the type
// being the setter's: bool, int or double). Every set is written before it returns. A browser that
// refuses storage (private windows, storage turned off, the quota full) is told once, and the game
// plays on with its progress in memory.
#include "engine/base/KeyValueStore.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Every stored item of the game as "key\ttype value\n" lines (malloc'd), or null with the browser's
// reason in *problem (malloc'd) when storage is refused.
// clang-format off
EM_JS(char*, orchard_storage_load, (const char* prefix, char** problem), {
    try {
        var store = window.localStorage;
        var head = UTF8ToString(prefix);
        var text = "";
        for (var i = 0; i < store.length; ++i) {
            var name = store.key(i);
            if (name !== null && name.indexOf(head) === 0) {
                text += name.substring(head.length) + "\t" + store.getItem(name) + "\n";
            }
        }
        return orchardNewString(text);
    } catch (e) {
        HEAPU32[problem >> 2] = orchardNewString(String(e && e.message ? e.message : e));
        return 0;
    }
});
// clang-format on

// 1 when the item was written, else 0 with the browser's reason in *problem (malloc'd).
// clang-format off
EM_JS(int, orchard_storage_set, (const char* name, const char* value, char** problem), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        HEAPU32[problem >> 2] = orchardNewString(String(e && e.message ? e.message : e));
        return 0;
    }
});
// clang-format on

constexpr const char* kPlace = "the browser's storage";
constexpr const char* kKeptInMemory = "; progress is kept only until the page is closed";

std::string& saveFolder() {
    static std::string folder;
    return folder;
}

// The items of the program's store begin with its folder's name.
std::string prefix() {
    return saveFolder() + "/";
}

std::string takeProblem(char* problem) {
    std::string text = problem ? problem : "no reason given";
    std::free(problem);
    return text;
}

} // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::setSaveFolder(const std::string& folder) {
    saveFolder() = folder;
}

void KeyValueStore::setPath(const std::string& path) {
    _path = path;
}

std::string KeyValueStore::defaultPath() {
    return saveFolder().empty() ? "" : kPlace;
}

void KeyValueStore::close() {}

bool KeyValueStore::isInMemory() {
    ensureOpen();
    return _inMemory;
}

// Every value is in memory already: a scope reads nothing ahead.
KeyValueStore::ReadScope::ReadScope(KeyValueStore& store) : _store(store), _began(store.ensureOpen()) {}

KeyValueStore::ReadScope::~ReadScope() {
    if (_began) {
        _store.close();
    }
}

bool KeyValueStore::ensureOpen() {
    if (!_openPath.empty()) {
        return true;
    }
    _openPath = kPlace;
    _pending.clear();
    if (_path == IN_MEMORY) {
        return true;
    }
    if (saveFolder().empty()) {
        _inMemory = true;
        Log::message(std::string("KeyValueStore: the program named no folder for its progress") +
                     kKeptInMemory);
        tell(Trouble::InMemory, "there is no place for it");
        return true;
    }
    char* problem = nullptr;
    char* text = orchard_storage_load(prefix().c_str(), &problem);
    if (!text) {
        _inMemory = true;
        Log::message(std::string("KeyValueStore: ") + kPlace + " is refused (" + takeProblem(problem) + ")" +
                     kKeptInMemory);
        tell(Trouble::InMemory, "the browser keeps no data for this page");
        return true;
    }
    std::istringstream lines(text);
    std::free(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, tab);
        std::istringstream value(line.substr(tab + 1));
        std::string type;
        Pending stored;
        stored.isSet = true;
        value >> type;
        if (type == "double") {
            stored.isReal = true;
            stored.type = "double";
            value >> stored.real;
        } else {
            stored.type = type == "bool" ? "bool" : "int";
            value >> stored.integer;
        }
        if (!value) {
            Log::warnOnce(std::string(kPlace) + ":" + key,
                          std::string("KeyValueStore: ") + kPlace + ": \"" + key +
                              "\" does not hold a number; read as its default");
            continue;
        }
        _pending[key] = stored;
    }
    return true;
}

void KeyValueStore::setValue(const std::string& key, const Pending& value) {
    ensureOpen();
    _pending[key] = value;
    if (_inMemory || _path == IN_MEMORY) {
        return;
    }
    std::ostringstream text;
    text.precision(17);
    text << value.type << ' ';
    if (value.isReal) {
        text << value.real;
    } else {
        text << value.integer;
    }
    char* problem = nullptr;
    if (!orchard_storage_set((prefix() + key).c_str(), text.str().c_str(), &problem)) {
        const std::string reason = takeProblem(problem);
        if (!_toldWriteFailure) {
            _toldWriteFailure = true;
            Log::message(std::string("KeyValueStore: ") + kPlace + " refused \"" + key + "\" (" + reason +
                         ")" + kKeptInMemory);
            tell(Trouble::WriteFailed, "the browser's storage is full");
        }
    }
}

KeyValueStore::Trouble KeyValueStore::getTrouble() {
    ensureOpen();
    return _trouble;
}

void KeyValueStore::tell(Trouble trouble, const std::string& reason) {
    _trouble = trouble;
    _troubleReason = reason;
    if (_troubleListener) {
        _troubleListener();
    }
}

bool KeyValueStore::readValue(const std::string& key, bool& isReal, std::int64_t& integer, double& real,
                              bool& isNumber) {
    isNumber = true;
    const auto found = _pending.find(key);
    if (found == _pending.end() || !found->second.isSet) {
        return false;
    }
    isReal = found->second.isReal;
    integer = found->second.integer;
    real = found->second.real;
    return true;
}

bool KeyValueStore::addIntegerForKey(const std::string& key, int delta, int defaultValue, int& result) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = defaultValue;
    double real = 0.0;
    ensureOpen();
    if (!readValue(key, isReal, integer, real, isNumber)) {
        integer = defaultValue;
        isReal = false;
    }
    Pending set;
    set.isSet = true;
    if (isReal) {
        set.type = "double";
        set.isReal = true;
        set.real = real + delta;
    } else {
        set.integer = integer + delta;
    }
    setValue(key, set);
    bool clamped = false;
    result = toInt(set.isReal, set.integer, set.real, clamped);
    return true;
}

// One page runs the game at a time in this store's view: a take and a set-once need no lock.
KeyValueStore::Take KeyValueStore::takeIntegerForKey(const std::string& key, int amount, int defaultValue,
                                                     int& result) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = defaultValue;
    double real = 0.0;
    ensureOpen();
    if (!readValue(key, isReal, integer, real, isNumber)) {
        integer = defaultValue;
        isReal = false;
    }
    const double held = isReal ? real : static_cast<double>(integer);
    bool clamped = false;
    if (held < amount) {
        result = toInt(isReal, integer, real, clamped);
        return Take::NotEnough;
    }
    Pending set;
    set.isSet = true;
    set.integer = static_cast<std::int64_t>(held) - amount;
    setValue(key, set);
    result = toInt(false, set.integer, 0.0, clamped);
    return Take::Taken;
}

KeyValueStore::Once KeyValueStore::setBoolOnceForKey(const std::string& key) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    ensureOpen();
    if (readValue(key, isReal, integer, real, isNumber) && (isReal ? real != 0.0 : integer != 0)) {
        return Once::WasSet;
    }
    setBoolForKey(key, true);
    return Once::Set;
}

} // namespace engine
