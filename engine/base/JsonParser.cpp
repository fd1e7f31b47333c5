/*
 * Turns JSON text into a rapidjson document under a size and a nesting limit. The size is checked
 * before any parsing; then a reader walks the text and sends its events through a depth-counting
 * handler, which builds the tree on the document's own stack. The outcome leaves the generator
 * through two captured locals, from which the message is made afterwards.
 */
#include "engine/base/JsonParser.h"

#include "rapidjson/error/en.h"
#include "rapidjson/memorystream.h"
#include "rapidjson/reader.h"

namespace engine {

namespace {

// Hands every event on to the document, refusing the start of an object or array past the depth
// limit; the reader then stops with a termination error at that offset.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : _document(document) {}

    bool Null() { return _document.Null(); }
    bool Bool(bool b) { return _document.Bool(b); }
    bool Int(int i) { return _document.Int(i); }
    bool Uint(unsigned i) { return _document.Uint(i); }
    bool Int64(int64_t i) { return _document.Int64(i); }
    bool Uint64(uint64_t i) { return _document.Uint64(i); }
    bool Double(double d) { return _document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.RawNumber(text, length, copy);
    }
    // The reader does not parse in situ, so copy is true and the document keeps its own
    // characters; text need not outlive the parse.
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.Key(text, length, copy);
    }
    // The depth check comes first, so a refused start never reaches the document.
    bool StartObject() { return enter() && _document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --_depth;
        return _document.EndObject(members);
    }
    bool StartArray() { return enter() && _document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _document.EndArray(elements);
    }

    bool tooDeep() const { return _tooDeep; }

private:
    bool enter() {
        // Counted before the comparison: the 256th open level passes, the 257th is refused. The
        // count is not taken back then, as parsing ends there.
        if (++_depth > JsonParser::MAX_DEPTH) {
            _tooDeep = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& _document;
    int _depth = 0;
    bool _tooDeep = false;
};

} // namespace

bool JsonParser::parse(const std::string& text, rapidjson::Document& document, std::string& problem,
                       const char* syntaxWording) {
    // Populate leaves the document as it was on failure, so without this a failed parse would show
    // the caller the earlier content instead of null.
    document.SetNull();
    if (text.size() > MAX_BYTES) {
        problem = std::to_string(text.size()) + " bytes, more than the " + std::to_string(MAX_BYTES) +
                  " a data file may have";
        return false;
    }
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate moves the parsed root into the document only when the generator reports success.
    auto generator = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        tooDeep = handler.tooDeep();
        return !result.IsError();
    };
    document.Populate(generator);
    // Must be tested before the general error: a depth stop also sets result to an error and would
    // otherwise be worded as a syntax error.
    if (tooDeep) {
        problem = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels at offset " +
                  std::to_string(result.Offset());
        return false;
    }
    // Empty text ends here too, as an error at offset 0.
    if (result.IsError()) {
        problem = std::string(syntaxWording) + " at offset " + std::to_string(result.Offset()) + ": " +
                  rapidjson::GetParseError_En(result.Code());
        return false;
    }
    return true;
}

} // namespace engine
