/*
 * Reads typed values out of parsed JSON, giving the caller's default where a field is absent or
 * unusable. parseFile fills the document first; a reader made for the same file name then serves
 * each field through find, which tells an absent field, passed over silently, from one that is
 * present. A present field of the wrong type goes through wrongType to report, so each message
 * carries file, path and field. The pointers from arrayField and objectField point into the
 * caller's document and are valid only while it lives unchanged.
 */
#include "engine/ui/JsonFieldReader.h"

#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"

namespace engine {

bool JsonFieldReader::parseFile(const std::string& file, rapidjson::Document& document) {
    std::string text;
    if (!FileUtils::getInstance().getContents(file, text)) {
        Log::warnOnce(file, file + ": missing or unreadable");
        return false;
    }
    std::string problem;
    // The parser's own description of the problem is passed on in the message.
    if (!JsonParser::parse(text, document, problem)) {
        Log::warnOnce(file, file + ": " + problem);
        return false;
    }
    // The callers look up members on the document, which RapidJSON permits only on an object.
    if (!document.IsObject()) {
        Log::warnOnce(file, file + ": the top level is not a JSON object");
        return false;
    }
    return true;
}

void JsonFieldReader::report(const std::string& where, const std::string& problem) const {
    // The key joins file and place, so two faulty fields of one file are reported separately,
    // while loading the file again repeats the same key.
    Log::warnOnce(_file + ":" + where, _file + ": " + where + ": " + problem);
}

const rapidjson::Value* JsonFieldReader::find(const rapidjson::Value& object, const char* field) {
    // FindMember requires an object, so any other value counts as having no fields.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(field);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

void JsonFieldReader::wrongType(const std::string& path, const char* field, const char* expected) const {
    report(path + "." + field, std::string("expected ") + expected + "; using the default");
}

float JsonFieldReader::number(const rapidjson::Value& object, const char* field, const std::string& path,
                              float fallback) const {
    const rapidjson::Value* value = find(object, field);
    if (!value) {
        return fallback;
    }
    if (!value->IsNumber()) {
        wrongType(path, field, "a number");
        return fallback;
    }
    return static_cast<float>(value->GetDouble());
}

int JsonFieldReader::integer(const rapidjson::Value& object, const char* field, const std::string& path,
                             int fallback) const {
    const rapidjson::Value* value = find(object, field);
    if (!value) {
        return fallback;
    }
    // A number written as 3 is held as an int and returned here; 3.0 is held as a double and goes
    // on to the test below.
    if (value->IsInt()) {
        return value->GetInt();
    }
    if (value->IsNumber()) {
        const double d = value->GetDouble();
        // The floor test lets 3.0 through and refuses 3.5. The bounds are those of a 32-bit int,
        // checked before the cast because casting a double outside them is undefined: 3000000000
        // ends up as the default.
        if (std::floor(d) == d && d >= -2147483648.0 && d <= 2147483647.0) {
            return static_cast<int>(d);
        }
    }
    wrongType(path, field, "an integer");
    return fallback;
}

bool JsonFieldReader::boolean(const rapidjson::Value& object, const char* field, const std::string& path,
                              bool fallback) const {
    const rapidjson::Value* value = find(object, field);
    if (!value) {
        return fallback;
    }
    if (!value->IsBool()) {
        wrongType(path, field, "true or false");
        return fallback;
    }
    return value->GetBool();
}

std::string JsonFieldReader::string(const rapidjson::Value& object, const char* field,
                                    const std::string& path, const std::string& fallback) const {
    const rapidjson::Value* value = find(object, field);
    if (!value) {
        return fallback;
    }
    if (!value->IsString()) {
        wrongType(path, field, "a string");
        return fallback;
    }
    return std::string(value->GetString(), value->GetStringLength());
}

// Writes out only on success, so the caller's colour keeps its value when the field is absent or
// malformed.
bool JsonFieldReader::color(const rapidjson::Value& object, const char* field, const std::string& path,
                            Color4B& out) const {
    const rapidjson::Value* value = find(object, field);
    if (!value) {
        return false;
    }
    bool valid = value->IsArray() && (value->Size() == 3 || value->Size() == 4);
    // Alpha starts opaque, so [10, 20, 30] gives 10, 20, 30, 255.
    std::uint8_t channels[4] = {255, 255, 255, 255};
    // Stops at the first bad channel. If the value isn't an array, valid is already false and
    // Size, which needs an array, is never called.
    for (rapidjson::SizeType i = 0; valid && i < value->Size(); ++i) {
        const rapidjson::Value& channel = (*value)[i];
        valid = channel.IsInt() && channel.GetInt() >= 0 && channel.GetInt() <= 255;
        if (valid) {
            channels[i] = static_cast<std::uint8_t>(channel.GetInt());
        }
    }
    if (!valid) {
        wrongType(path, field, "[r, g, b] or [r, g, b, a] of 0..255");
        return false;
    }
    out = Color4B{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

const rapidjson::Value* JsonFieldReader::arrayField(const rapidjson::Value& object, const char* field,
                                                    const std::string& path) const {
    const rapidjson::Value* value = find(object, field);
    // An absent field passes this test as null and is returned without a message; only a present
    // one of another type is reported.
    if (value && !value->IsArray()) {
        wrongType(path, field, "an array");
        return nullptr;
    }
    return value;
}

const rapidjson::Value* JsonFieldReader::objectField(const rapidjson::Value& object, const char* field,
                                                     const std::string& path) const {
    const rapidjson::Value* value = find(object, field);
    if (value && !value->IsObject()) {
        wrongType(path, field, "an object");
        return nullptr;
    }
    return value;
}

} // namespace engine
