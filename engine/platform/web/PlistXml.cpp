// The parser behind engine/platform/web/xml/pugixml.hpp.
#include "engine/platform/web/xml/pugixml.hpp"

#include <cstdlib>
#include <cstring>

namespace pugi {

// Gives the first text or CDATA child only; later pieces are not joined on, so "a<!-- -->b" reads
// as "a". A null node or one without text gives "", not null. The pointer belongs to the node's
// own string, so the next load_buffer ends its life.
const char* xml_text::get() const {
    if (!_node) {
        return "";
    }
    for (const xml_node_struct* c = _node->first_child; c; c = c->next_sibling) {
        if (c->type == node_pcdata || c->type == node_cdata) {
            return c->value.c_str();
        }
    }
    return "";
}

// Steps over text, CDATA and elements of other names. No match, or a null node, gives an empty
// xml_node, so lookups can be chained without a check between them.
xml_node xml_node::next_sibling(const char* name) const {
    for (xml_node_struct* s = _node ? _node->next_sibling : nullptr; s; s = s->next_sibling) {
        if (s->type == node_element && s->name == name) {
            return xml_node(s);
        }
    }
    return xml_node();
}

// Looks at direct children alone, in document order, and takes the first match; deeper elements
// are not searched.
xml_node xml_node::child(const char* name) const {
    for (xml_node_struct* c = _node ? _node->first_child : nullptr; c; c = c->next_sibling) {
        if (c->type == node_element && c->name == name) {
            return xml_node(c);
        }
    }
    return xml_node();
}

const char* xml_parse_result::description() const {
    switch (status) {
    case status_ok:
        return "No error";
    case status_unrecognized_tag:
        return "Could not determine tag type";
    case status_bad_pi:
        return "Error parsing document declaration/processing instruction";
    case status_bad_comment:
        return "Error parsing comment";
    case status_bad_cdata:
        return "Error parsing CDATA section";
    case status_bad_doctype:
        return "Error parsing document type declaration";
    case status_bad_start_element:
        return "Error parsing start element tag";
    case status_bad_attribute:
        return "Error parsing element attribute";
    case status_bad_end_element:
        return "Error parsing end element tag";
    case status_end_element_mismatch:
        return "Start-end tags mismatch";
    case status_no_document_element:
        return "No document element found";
    }
    return "Unknown error";
}

xml_document::xml_document() {
    // The root is made here as well as in load_buffer, so _node is not null before the first load.
    _node = make(node_document, nullptr);
}

// The nodes point at each other by address, so _nodes must be a container whose emplace_back
// leaves the earlier elements where they are.
xml_node_struct* xml_document::make(xml_node_type type, xml_node_struct* parent) {
    _nodes.emplace_back();
    xml_node_struct* node = &_nodes.back();
    node->type = type;
    node->parent = parent;
    if (parent) {
        // Keeping last_child makes each append a single step and the siblings stay in document
        // order; the first child has no sibling to follow, so it becomes the head.
        if (parent->last_child) {
            parent->last_child->next_sibling = node;
        } else {
            parent->first_child = node;
        }
        parent->last_child = node;
    }
    return node;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name runs until one of these characters and is not checked further: "a:b" is one name, colon
// included.
bool isNameChar(char c) {
    return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '\0';
}

// Text with its entities replaced; an unknown or unfinished one is kept as it stands.
void unescape(const char* begin, const char* end, std::string& out) {
    out.clear();
    for (const char* p = begin; p < end; ++p) {
        if (*p != '&') {
            // Line ends become a single '\n': both "\r\n" and a lone '\r' do, the second half of a
            // pair being stepped over below.
            out += *p == '\r' ? '\n' : *p;
            if (*p == '\r' && p + 1 < end && p[1] == '\n') {
                ++p;
            }
            continue;
        }
        // The search stops at end, so it cannot run into the next tag. Without a ';' the '&' is
        // kept as text and reading goes on after it.
        const char* semi = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
        if (!semi) {
            out += *p;
            continue;
        }
        const std::string entity(p + 1, semi);
        if (entity == "amp") {
            out += '&';
        } else if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (!entity.empty() && entity[0] == '#') {
            // "#x41" is read in base 16 after two characters, "#65" in base 10 after one; both
            // give 'A'.
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const unsigned long code = std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
            // The number is written out as UTF-8. 233 (0xE9) takes two bytes: 0xC0 | 3 = 0xC3,
            // then 0x80 | 0x29 = 0xA9.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            out.append(p, semi + 1);
        }
        // Leaves p on the ';' for the loop to step past. The output is not read again, so
        // "&amp;lt;" ends as "&lt;" and not as "<".
        p = semi;
    }
}

} // namespace

// Parses in one pass without recursion: current is the innermost open element, and the parent
// links serve as the stack. Names and texts are copied into the nodes, so the caller may free the
// buffer afterwards. After a failure the nodes made so far stay in the document.
xml_parse_result xml_document::load_buffer(const void* contents, std::size_t size) {
    // This destroys the earlier tree, the old root with it, so a new root must be made and any
    // xml_node kept from a previous load is left dangling.
    _nodes.clear();
    _node = make(node_document, nullptr);
    const char* const start = static_cast<const char*>(contents);
    const char* const end = start + size;
    const char* p = start;
    // Faults found only at the end of the buffer are told at its last character, as the library does.
    const char* const last = size > 0 ? end - 1 : start;
    xml_node_struct* current = _node;
    bool anyElement = false;
    xml_parse_result result;
    const auto fail = [&](xml_parse_status status, const char* at) {
        result.status = status;
        // The offset counts bytes from the start of the buffer.
        result.offset = at - start;
        return result;
    };
    const auto startsWith = [&](const char* at, const char* text) {
        const std::size_t n = std::strlen(text);
        // The length is compared first, so memcmp does not read past the end of the buffer.
        return static_cast<std::size_t>(end - at) >= n && std::memcmp(at, text, n) == 0;
    };
    const auto find = [&](const char* from, const char* text) -> const char* {
        for (const char* q = from; q < end; ++q) {
            if (startsWith(q, text)) {
                return q;
            }
        }
        return nullptr;
    };
    // A NUL byte between pieces ends the document just as the end of the buffer does.
    while (p < end && *p != '\0') {
        if (*p != '<') {
            const char* q = p;
            while (q < end && *q != '<' && *q != '\0') {
                ++q;
            }
            bool blank = true;
            for (const char* r = p; r < q; ++r) {
                blank = blank && isSpace(*r);
            }
            // Runs of white space alone, such as indentation, make no node, and text outside the
            // elements is dropped without an error. Other text keeps its surrounding spaces.
            if (!blank && current != _node) {
                unescape(p, q, make(node_pcdata, current)->value);
            }
            p = q;
            continue;
        }
        // The order of these tests matters: "<!--" and "<![CDATA[" also begin with "<!", and each
        // special form must be ruled out before the last branch takes '<' as a start tag.
        if (startsWith(p, "<!--")) {
            const char* close = find(p + 4, "-->");
            if (!close) {
                return fail(status_bad_comment, last);
            }
            p = close + 3;
        } else if (startsWith(p, "<![CDATA[")) {
            const char* close = find(p + 9, "]]>");
            if (!close) {
                return fail(status_bad_cdata, p + 9);
            }
            // Copied byte for byte: entities and line ends are not replaced here, unlike in
            // ordinary text.
            make(node_cdata, current)->value.assign(p + 9, close);
            p = close + 3;
        } else if (startsWith(p, "<?")) {
            const char* close = find(p + 2, "?>");
            if (!close) {
                return fail(status_bad_pi, last);
            }
            p = close + 2;
        } else if (startsWith(p, "<!")) {
            // A document type: up to its '>', past any internal subset in brackets.
            int depth = 0;
            const char* q = p + 2;
            // A '>' inside the brackets does not end the declaration: in "<!DOCTYPE a [<!ELEMENT a
            // (b)>]>" the first '>' is met at depth 1 and passed, the last at depth 0.
            for (; q < end && (*q != '>' || depth > 0); ++q) {
                if (*q == '<' && depth == 0) {
                    return fail(status_bad_doctype, q);
                }
                depth += *q == '[' ? 1 : *q == ']' ? -1 : 0;
            }
            if (q >= end) {
                return fail(status_bad_doctype, last);
            }
            p = q + 1;
        } else if (startsWith(p, "</")) {
            const char* q = p + 2;
            while (q < end && isNameChar(*q)) {
                ++q;
            }
            const std::string name(p + 2, q);
            while (q < end && isSpace(*q)) {
                ++q;
            }
            // The name is checked before the '>', so "</dic" cut short inside a "dict" is told as
            // a mismatch, not as a bad end tag.
            if (current == _node || current->name != name) {
                return fail(status_end_element_mismatch, p + 2);
            }
            if (q >= end || *q != '>') {
                return fail(status_bad_end_element, q < end ? q : last);
            }
            // The outermost element's parent is the root, so closing it brings current back to
            // _node, which the check after the loop relies on.
            current = current->parent;
            p = q + 1;
        } else {
            const char* q = p + 1;
            while (q < end && isNameChar(*q)) {
                ++q;
            }
            if (q == p + 1) {
                return fail(status_unrecognized_tag, p + 1);
            }
            anyElement = true;
            xml_node_struct* element = make(node_element, current);
            element->name.assign(p + 1, q);
            // Attributes are read past, quoted values and all.
            char quote = 0;
            const char* value = nullptr;
            // Ends at '>' or "/>" outside quotes. In <a b="x>y"> the first '>' is passed because
            // quote is set; a '/' without '>' behind it is passed too.
            while (q < end && (quote || (*q != '>' && !(*q == '/' && q + 1 < end && q[1] == '>')))) {
                if (quote) {
                    // Only the kind of quote that opened the value closes it, so an apostrophe may
                    // stand inside double quotes.
                    quote = *q == quote ? 0 : quote;
                } else if (*q == '"' || *q == '\'') {
                    quote = *q;
                    value = q + 1;
                }
                ++q;
            }
            if (q >= end) {
                // An unclosed value is told at its first character, since the scan has by then
                // swallowed the rest of the buffer.
                return quote ? fail(status_bad_attribute, value) : fail(status_bad_start_element, last);
            }
            if (*q == '/') {
                // A self-closed element does not become current, so what follows is added beside
                // it, not inside it.
                p = q + 2;
            } else {
                current = element;
                p = q + 1;
            }
        }
    }
    // An element is still open. This is tested before the missing-element case, which is left for
    // buffers holding only blanks, text, comments and the like.
    if (current != _node) {
        return fail(status_end_element_mismatch, last);
    }
    if (!anyElement) {
        return fail(status_no_document_element, start);
    }
    return result;
}

} // namespace pugi
