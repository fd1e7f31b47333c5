#pragma once

#include <string>

#include "rapidjson/document.h"

#include "engine/base/Types.h"

namespace engine {

// Typed reads of the optional fields of a layout or scene file. An absent field gives the default
// silently; a field of the wrong type gives the default and one message naming the file, the
// object's path ("root/children[3]") and the field. The file loaders share it.
class JsonFieldReader {
public:
    explicit JsonFieldReader(std::string file) : _file(std::move(file)) {}

    // Reads and parses file into document. False, with one message naming the file, when it is
    // missing or unreadable, has a syntax error (with the byte offset), or is not a JSON object.
    static bool parseFile(const std::string& file, rapidjson::Document& document);

    const std::string& getFile() const { return _file; }
    // One message about a field or object of the file: "<file>: <where>: <problem>".
    void report(const std::string& where, const std::string& problem) const;

    float number(const rapidjson::Value& object, const char* field, const std::string& path,
                 float fallback) const;
    // Integral numbers only (3 and 3.0, not 3.5).
    int integer(const rapidjson::Value& object, const char* field, const std::string& path,
                int fallback) const;
    bool boolean(const rapidjson::Value& object, const char* field, const std::string& path,
                 bool fallback) const;
    std::string string(const rapidjson::Value& object, const char* field, const std::string& path,
                       const std::string& fallback) const;
    // [r, g, b] or [r, g, b, a] of 0..255; false when absent or malformed (then reported).
    bool color(const rapidjson::Value& object, const char* field, const std::string& path,
               Color4B& out) const;
    // The array or object field; null when absent or of another type (then reported).
    const rapidjson::Value* arrayField(const rapidjson::Value& object, const char* field,
                                       const std::string& path) const;
    const rapidjson::Value* objectField(const rapidjson::Value& object, const char* field,
                                        const std::string& path) const;

private:
    // The field's value, or null when absent.
    static const rapidjson::Value* find(const rapidjson::Value& object, const char* field);
    void wrongType(const std::string& path, const char* field, const char* expected) const;

    std::string _file;
};

} // namespace engine
