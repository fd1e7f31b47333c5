// The web build's reader of property lists (engine/platform/web/xml), run natively: it must read the
// files the baker writes, and the faults the desktop's library reports, as that library does.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/web/xml/pugixml.hpp"

namespace {

// Callers pass temporary strings and read the document afterwards, so the reader must not keep
// pointers into the text it was given. The length is passed along, so the end of the text does not
// depend on a terminator.
pugi::xml_parse_result parse(pugi::xml_document& document, const std::string& text) {
    return document.load_buffer(text.data(), text.size());
}

// The text gathers what a reader can trip over: a doctype with a nested declaration that has its
// own closing bracket, comments outside and inside the dict, a tab between key and value,
// entities, CDATA, an empty element, and attribute values that contain tag endings.
TEST(PlistXmlTest, ReadsAPropertyListWithTheDesktopsTreeAndText) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\" [<!ENTITY e \"v\">]>\n"
        "<!-- made by hand -->\n"
        "<plist version=\"1.0\">\n"
        "  <dict>\n"
        "    <key>name</key>\t<string>a &amp; b &lt;c&gt; &#65;&#x42; &quot;q&apos;</string>\n"
        "    <key>raw</key><string><![CDATA[<not a tag>]]></string>\n"
        "    <!-- between -->\n"
        "    <key>on</key><true/>\n"
        "    <key>attr</key><real kind='a > b' other=\"/>\">1.5</real>\n"
        "  </dict>\n"
        "</plist>\n";
    pugi::xml_document document;
    ASSERT_TRUE(parse(document, text));
    const pugi::xml_node dict = document.child("plist").child("dict");
    ASSERT_TRUE(dict);
    // White space alone makes no node: the dict's first child is its first key.
    const pugi::xml_node first = dict.first_child();
    EXPECT_EQ(first.type(), pugi::node_element);
    EXPECT_STREQ(first.name(), "key");
    EXPECT_STREQ(first.child_value(), "name");
    // The character references are decimal 65 and hexadecimal 42, which is 66, so they read as A
    // and B.
    EXPECT_STREQ(first.next_sibling().text().get(), "a & b <c> AB \"q'");
    const pugi::xml_node raw = first.next_sibling("key");
    EXPECT_STREQ(raw.child_value(), "raw");
    // CDATA comes through literally, with its angle brackets as text and not as a tag.
    EXPECT_STREQ(raw.next_sibling().child_value(), "<not a tag>");
    // Looking up the next sibling by name steps over the string and the comment to the key; the
    // plain next sibling is then its value.
    const pugi::xml_node on = raw.next_sibling("key").next_sibling();
    EXPECT_STREQ(on.name(), "true");
    EXPECT_STREQ(on.child_value(), "");
    // The quoted values hold > and />, which must not end the tag early; otherwise 1.5 would not
    // be the element's text.
    const pugi::xml_node real = on.next_sibling("key").next_sibling();
    EXPECT_STREQ(real.name(), "real");
    EXPECT_STREQ(real.text().get(), "1.5");
    // Only white space follows the last value, so neither form of lookup may find a node.
    EXPECT_FALSE(real.next_sibling());
    EXPECT_FALSE(real.next_sibling("key"));
    // A missing node answers with empty values, never a crash.
    const pugi::xml_node none = dict.child("array").child("x");
    EXPECT_FALSE(none);
    EXPECT_STREQ(none.name(), "");
    EXPECT_STREQ(none.child_value(), "");
    EXPECT_EQ(none.type(), pugi::node_null);
}

// Offsets count from 0 in the text. In the first case the two opening tags take 0 to 12 and the
// closing tag starts at 13, so 15 is the first letter of the mismatched name. Where the text
// simply ends, as after an unclosed dict, the offset is that of the last character: 12 in a text
// of 13.
TEST(PlistXmlTest, RefusesBrokenFilesWithWhereAndWhat) {
    struct Case {
        const char* text;
        pugi::xml_parse_status status;
        std::ptrdiff_t offset;
    };
    // What the desktop's library answers for each.
    const Case cases[] = {
        {"<plist><dict></plist>", pugi::status_end_element_mismatch, 15},
        {"<plist><dict>", pugi::status_end_element_mismatch, 12},
        {"</plist>", pugi::status_end_element_mismatch, 2},
        {"<plist><></plist>", pugi::status_unrecognized_tag, 8},
        {"<plist><!-- open </plist>", pugi::status_bad_comment, 24},
        {"<plist><![CDATA[x</plist>", pugi::status_bad_cdata, 16},
        {"<?xml version", pugi::status_bad_pi, 12},
        {"<!DOCTYPE plist <plist/>", pugi::status_bad_doctype, 16},
        {"<plist><key", pugi::status_bad_start_element, 10},
        {"<plist><key attr=\"x></plist>", pugi::status_bad_attribute, 18},
        {"<plist></plist", pugi::status_bad_end_element, 13},
        {"", pugi::status_no_document_element, 0},
        {"<!-- only a comment -->", pugi::status_no_document_element, 0},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = parse(document, c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(result.offset, c.offset) << c.text;
        EXPECT_GT(std::strlen(result.description()), 0u) << c.text;
    }
    // Text after the root element is left out, as the library leaves it.
    pugi::xml_document trailing;
    EXPECT_TRUE(parse(trailing, "<plist><dict/></plist>trailing"));
    EXPECT_TRUE(trailing.child("plist").child("dict"));
}

// Every property list the baker writes: a plist holding a dict whose keys each have a value.
TEST(PlistXmlTest, ReadsEveryBakedPropertyList) {
    // The count makes the test fail if the walk finds no property list at all, which would
    // otherwise pass without checking anything.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORCHARD_ASSET_ROOT)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        ++files;
        // Binary mode keeps the bytes as they are on disk, so a reported offset can be looked up
        // in the file.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        pugi::xml_document document;
        const pugi::xml_parse_result result = parse(document, contents.str());
        ASSERT_TRUE(result) << entry.path() << ": " << result.description() << " at " << result.offset;
        const pugi::xml_node dict = document.child("plist").child("dict");
        ASSERT_TRUE(dict) << entry.path();
        int keys = 0;
        // The walk stays among the dict's direct children; keys of nested dicts are not visited.
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            ++keys;
            EXPECT_TRUE(key.next_sibling()) << entry.path() << ": " << key.child_value() << " has no value";
        }
        EXPECT_GT(keys, 0) << entry.path();
    }
    EXPECT_GT(files, 0);
}

} // namespace
