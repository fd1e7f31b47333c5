/*
 * Reads particle settings from a property list in XML. parse walks the keys of the top-level dict
 * and looks each one up in a table of readers, where a reader checks one value and stores it in
 * its field. A value that is refused leaves the field as it was and adds to the warnings, as does
 * an unknown key; only XML that does not parse or a missing dict makes the whole call fail.
 */
#include "engine/particle/ParticleConfig.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace engine {

// A negative rate means it is derived, so that a full set is emitted over one lifespan: 100
// particles living 2 s give 50 per second. A lifespan of 0 or less gives maxParticles itself,
// which avoids the division.
float ParticleConfig::effectiveEmissionRate() const {
    if (emissionRate >= 0) {
        return emissionRate;
    }
    return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : static_cast<float>(maxParticles);
}

namespace {

bool readNumber(const pugi::xml_node& value, float& out) {
    std::string kind = value.name();
    // Whole numbers are accepted for float fields too, so a file may write 5 as an integer.
    if (kind != "real" && kind != "integer") {
        return false;
    }
    const char* text = value.child_value();
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    // strtod leaves end at the start when it finds no number, which tells empty or wordy text from
    // a real 0.
    if (end == text) {
        return false;
    }
    out = static_cast<float>(parsed);
    return true;
}

bool readInteger(const pugi::xml_node& value, int& out) {
    if (std::strcmp(value.name(), "integer") != 0) {
        return false;
    }
    const char* text = value.child_value();
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // The range is checked while the value is still a long, before the cast to int could change
    // it.
    if (end == text || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(parsed);
    return true;
}

// A property list writes a bool as an element named true or false, so the name is the value and
// there is no text to read.
bool readBool(const pugi::xml_node& value, bool& out) {
    if (std::strcmp(value.name(), "true") == 0) {
        out = true;
        return true;
    }
    if (std::strcmp(value.name(), "false") == 0) {
        out = false;
        return true;
    }
    return false;
}

bool readString(const pugi::xml_node& value, std::string& out) {
    if (std::strcmp(value.name(), "string") != 0) {
        return false;
    }
    out = value.child_value();
    return true;
}

// The text holds four numbers parted by white space, in the order red, green, blue, alpha. They
// are read into a local first, so text with only three leaves out unchanged.
bool readColor(const pugi::xml_node& value, ParticleColor& out) {
    std::string text;
    if (!readString(value, text)) {
        return false;
    }
    std::istringstream in(text);
    ParticleColor c;
    if (!(in >> c.r >> c.g >> c.b >> c.a)) {
        return false;
    }
    out = c;
    return true;
}

using Reader = std::function<bool(const pugi::xml_node&)>;

// The readers hold references into c, so c must outlive the table and stay where it is; parse
// keeps both as locals.
std::map<std::string, Reader> readersFor(ParticleConfig& c) {
    auto number = [](float& field) {
        // The capture refers to the config's field itself, so the reader stays valid after this
        // outer lambda has returned.
        return [&field](const pugi::xml_node& v) { return readNumber(v, field); };
    };
    auto color = [](ParticleColor& field) {
        return [&field](const pugi::xml_node& v) { return readColor(v, field); };
    };
    return {
        {"texture", [&c](const pugi::xml_node& v) { return readString(v, c.texture); }},
        {"maxParticles",
         [&c](const pugi::xml_node& v) {
             // Goes through a local so that a count out of range never reaches the config; 0 and
             // MAX_PARTICLES themselves are accepted.
             int count = 0;
             if (!readInteger(v, count) || count < 0 || count > ParticleConfig::MAX_PARTICLES) {
                 return false;
             }
             c.maxParticles = count;
             return true;
         }},
        {"duration", number(c.duration)},
        {"emissionRate", number(c.emissionRate)},
        {"lifespan", number(c.lifespan)},
        {"lifespanVariance", number(c.lifespanVariance)},
        {"angle", number(c.angle)},
        {"angleVariance", number(c.angleVariance)},
        {"speed", number(c.speed)},
        {"speedVariance", number(c.speedVariance)},
        {"gravityX", number(c.gravity.x)},
        {"gravityY", number(c.gravity.y)},
        {"startSize", number(c.startSize)},
        {"startSizeVariance", number(c.startSizeVariance)},
        {"endSize", number(c.endSize)},
        {"startColor", color(c.startColor)},
        {"startColorVariance", color(c.startColorVariance)},
        {"endColor", color(c.endColor)},
        {"endColorVariance", color(c.endColorVariance)},
        {"spinStart", number(c.spinStart)},
        {"spinEnd", number(c.spinEnd)},
        {"positionVarianceX", number(c.positionVariance.x)},
        {"positionVarianceY", number(c.positionVariance.y)},
        {"additive", [&c](const pugi::xml_node& v) { return readBool(v, c.additive); }},
        {"positionType",
         [&c](const pugi::xml_node& v) {
             std::string type;
             if (!readString(v, type)) {
                 return false;
             }
             if (type == "free") {
                 c.positionType = ParticleConfig::PositionType::Free;
             } else if (type == "relative") {
                 c.positionType = ParticleConfig::PositionType::Relative;
             } else {
                 return false;
             }
             return true;
         }},
    };
}

} // namespace

// On failure out holds the defaults and error says why; on success error is not touched, and
// warnings is empty if each key was read.
bool ParticleConfig::parse(const std::string& file, const std::string& text, ParticleConfig& out,
                           std::string& error, std::string& warnings) {
    out = ParticleConfig();
    warnings.clear();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        error =
            file + ": syntax error at offset " + std::to_string(result.offset) + ": " + result.description();
        return false;
    }
    // pugixml returns an empty node for a missing child, so one check at the end covers both
    // steps.
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        error = file + ": not a property list with a top-level dict";
        return false;
    }

    ParticleConfig config;
    std::map<std::string, Reader> readers = readersFor(config);
    std::vector<std::string> problems;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.child_value();
        pugi::xml_node value = key.next_sibling();
        // Two keys in a row mean the first has no value; the loop then takes the second as a key
        // of its own.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            problems.push_back(name + " has no value");
            continue;
        }
        // If a key appears twice, both values go through the same reader and the last readable one
        // stays.
        auto reader = readers.find(name);
        if (reader == readers.end()) {
            problems.push_back("unknown key " + name);
        } else if (!reader->second(value)) {
            problems.push_back(name + " has a bad " + value.name() + " value \"" + value.child_value() +
                               "\"");
        }
    }
    out = config;
    if (!problems.empty()) {
        warnings = file + ": ";
        for (std::size_t i = 0; i < problems.size(); ++i) {
            // Two problems in fire.plist might read: fire.plist: unknown key foo; speed has no
            // value (defaults used).
            warnings += (i ? "; " : "") + problems[i];
        }
        warnings += " (defaults used)";
    }
    return true;
}

} // namespace engine
