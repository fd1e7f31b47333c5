/*
 * Checks the limits the parser sets on depth and size, and the exact wording of its complaints,
 * which carry the byte offset. A document is reused across calls, so a refusal must also clear
 * what an earlier parse left in it.
 */
#include "engine/base/JsonParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonParser;

TEST(JsonParser, ParsesUpToTheDepthLimitAndRefusesBeyondIt) {
    rapidjson::Document document;
    std::string problem;
    const int limit = JsonParser::MAX_DEPTH;
    const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
    ASSERT_TRUE(JsonParser::parse(atLimit, document, problem)) << problem;
    EXPECT_TRUE(document.IsArray());

    const std::string past = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    EXPECT_FALSE(JsonParser::parse(past, document, problem));
    // Offsets count from 0, so 256 is the 257th bracket, the first one too deep.
    EXPECT_EQ(problem, "nested deeper than 256 levels at offset 256");
    EXPECT_TRUE(document.IsNull()) << "a refused text leaves no half-built document";
}

TEST(JsonParser, RefusesAnAbsurdSizeBeforeParsing) {
    rapidjson::Document document;
    std::string problem;
    // Blank text would fail as JSON anyway; the message proves that the size was checked first.
    const std::string huge(JsonParser::MAX_BYTES + 1, ' ');
    EXPECT_FALSE(JsonParser::parse(huge, document, problem));
    EXPECT_EQ(problem, "16777217 bytes, more than the 16777216 a data file may have");
}

TEST(JsonParser, NamesTheOffsetOfASyntaxErrorInTheCallersWords) {
    rapidjson::Document document;
    std::string problem;
    EXPECT_FALSE(JsonParser::parse(R"({"a": 1,})", document, problem));
    // Only the start is compared, as the rest is the reason for the error. The brace after the
    // trailing comma is at offset 8.
    EXPECT_EQ(problem.rfind("syntax error at offset 8: ", 0), 0u) << problem;
    EXPECT_FALSE(JsonParser::parse("{} x", document, problem, "not valid JSON"));
    EXPECT_EQ(problem.rfind("not valid JSON at offset 3: ", 0), 0u) << problem;
    ASSERT_TRUE(JsonParser::parse(R"({"a": [1, 2.5, "x", true, null, {"b": -3}]})", document, problem));
    EXPECT_EQ(document["a"][5]["b"].GetInt(), -3);
    EXPECT_STREQ(document["a"][2].GetString(), "x");
}

} // namespace
