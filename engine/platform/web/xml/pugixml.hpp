#pragma once

// The part of the pugixml interface the engine reads its XML files (property lists) with, for the web
// build, where the library itself is not at hand: elements, their text, comments, CDATA, the
// declaration and the document type; attributes are read past. Parsing follows the library's
// defaults: text that is only white space makes no node, entities are replaced, text outside the
// root element is left out; a fault gives the library's status, description and offset.

#include <cstddef>
#include <deque>
#include <string>

namespace pugi {

enum xml_node_type { node_null, node_document, node_element, node_pcdata, node_cdata };

// The library's statuses that a buffer can give, with its numbers.
enum xml_parse_status {
    status_ok = 0,
    status_unrecognized_tag = 5,
    status_bad_pi = 6,
    status_bad_comment = 7,
    status_bad_cdata = 8,
    status_bad_doctype = 9,
    status_bad_start_element = 11,
    status_bad_attribute = 12,
    status_bad_end_element = 13,
    status_end_element_mismatch = 14,
    status_no_document_element = 16
};

struct xml_node_struct {
    xml_node_type type = node_null;
    std::string name;
    std::string value;
    xml_node_struct* parent = nullptr;
    xml_node_struct* first_child = nullptr;
    xml_node_struct* last_child = nullptr;
    xml_node_struct* next_sibling = nullptr;
};

class xml_text {
public:
    explicit xml_text(const xml_node_struct* node) : _node(node) {}
    // The node's first text child, or "".
    const char* get() const;

private:
    const xml_node_struct* _node;
};

class xml_node {
public:
    xml_node() = default;
    explicit xml_node(xml_node_struct* node) : _node(node) {}

    explicit operator bool() const { return _node != nullptr; }
    bool operator!() const { return _node == nullptr; }
    xml_node_type type() const { return _node ? _node->type : node_null; }
    // The element's name; "" for any other node.
    const char* name() const { return _node && _node->type == node_element ? _node->name.c_str() : ""; }
    xml_node first_child() const { return xml_node(_node ? _node->first_child : nullptr); }
    xml_node next_sibling() const { return xml_node(_node ? _node->next_sibling : nullptr); }
    xml_node next_sibling(const char* name) const;
    xml_node child(const char* name) const;
    const char* child_value() const { return text().get(); }
    xml_text text() const { return xml_text(_node); }

protected:
    xml_node_struct* _node = nullptr;
};

struct xml_parse_result {
    xml_parse_status status = status_ok;
    std::ptrdiff_t offset = 0;
    explicit operator bool() const { return status == status_ok; }
    bool operator!() const { return status != status_ok; }
    const char* description() const;
};

class xml_document : public xml_node {
public:
    xml_document();
    xml_document(const xml_document&) = delete;
    xml_document& operator=(const xml_document&) = delete;

    xml_parse_result load_buffer(const void* contents, std::size_t size);

private:
    xml_node_struct* make(xml_node_type type, xml_node_struct* parent);
    std::deque<xml_node_struct> _nodes;
};

} // namespace pugi
