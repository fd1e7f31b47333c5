// The store's typed reads and writes, the same on every platform: they go through the platform's
// ensureOpen, readValue and setValue (engine/base/KeyValueStore.cpp over SQLite, the web platform's
// KeyValueStoreWeb.cpp over the page's storage).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

namespace engine {

// Brings a stored number into the int range: one beyond it becomes the nearer limit and NaN
// becomes 0. An integer of 3000000000 gives 2147483647 with clamped set.
int KeyValueStore::toInt(bool isReal, std::int64_t integer, double real, bool& clamped) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Set ahead of the checks so that each early return reports clamping; only the two plain
    // conversions clear it.
    clamped = true;
    if (isReal) {
        // NaN has to go first: it fails both comparisons below and would reach the cast, which is
        // undefined for it.
        if (std::isnan(real)) {
            return 0;
        }
        if (real <= lowest) {
            return lowest;
        }
        if (real >= highest) {
            return highest;
        }
        clamped = false;
        // The cast drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2, and neither
        // counts as clamped.
        return static_cast<int>(real);
    }
    if (integer < lowest) {
        return lowest;
    }
    if (integer > highest) {
        return highest;
    }
    clamped = false;
    return static_cast<int>(integer);
}

std::string KeyValueStore::describe(bool isReal, std::int64_t integer, double real) {
    if (!isReal) {
        return std::to_string(integer);
    }
    // A stream's default precision is six significant digits, so 1234567.0 reads 1.23457e+06: good
    // for a message, not for storing.
    std::ostringstream out;
    out << real;
    return out.str();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    // Unlike getIntegerForKey, this doesn't truncate first: a stored 0.5 is true here but 0 there.
    return isReal ? real != 0.0 : integer != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    // The order matters: readValue runs only once ensureOpen has succeeded.
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    bool clamped = false;
    const int value = toInt(isReal, integer, real, clamped);
    if (clamped) {
        // The path is part of the once-key, so the same key in another file gets its own message.
        Log::warnOnce(_openPath + ":" + key, "KeyValueStore: " + _openPath + ": \"" + key + "\" holds " +
                                                 describe(isReal, integer, real) +
                                                 ", more than a whole number " +
                                                 "the game can hold; read as " + std::to_string(value));
    }
    return value;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    bool isReal = false, isNumber = true;
    std::int64_t integer = 0;
    double real = 0.0;
    if (!ensureOpen() || !readValue(key, isReal, integer, real, isNumber)) {
        return defaultValue;
    }
    return isReal ? real : static_cast<double>(integer);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    const double value = getDoubleForKey(key, defaultValue);
    constexpr double highest = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so 1e300 is cut to the largest float
    // first, and infinities become finite too. NaN passes through unchanged. The default takes the
    // same path.
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -highest, highest));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    Pending set;
    set.isSet = true;
    set.type = "bool";
    // Stored as an integer, so getIntegerForKey reads the flag back as 1 or 0.
    set.integer = value ? 1 : 0;
    setValue(key, set);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Pending set;
    set.isSet = true;
    set.integer = value;
    setValue(key, set);
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    Pending set;
    set.isSet = true;
    set.type = "double";
    // Marks real as the field that carries the value; integer stays 0.
    set.isReal = true;
    set.real = value;
    setValue(key, set);
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // Every float fits a double exactly, so a finite value comes back from getFloatForKey
    // unchanged.
    setDoubleForKey(key, value);
}

} // namespace engine
