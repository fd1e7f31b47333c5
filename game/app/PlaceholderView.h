#pragma once

#include <string>

namespace engine {
class Node;
}

// A plain page (background, title, hint) for screens whose full build is still to come.
class PlaceholderView {
public:
    static void addTo(engine::Node* parent, const std::string& title, const std::string& hint);
};
