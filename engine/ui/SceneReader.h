#pragma once

#include <string>
#include <vector>

namespace engine {

class Animation;
class Node;
class Widget;

// Builds the node tree of a scene file (docs/formats.md). A node's components become its first
// children: a layout component is the root widget of the named layout, an animation component is
// an Animation created by name after its three files are registered, a sprite component a Sprite.
class SceneReader {
public:
    // The root node, autoreleased; null, with one message naming the file, when the file is
    // missing, is not JSON or has no root node. A broken component is reported and left out; the
    // rest of the tree loads.
    static Node* load(const std::string& file);
    // The pictures the scene file itself names (its animations' atlases and its sprites, not those of
    // the layouts it names), in the order they appear; none when it cannot be read, which load
    // then reports. Read to decode them ahead of the scene.
    static std::vector<std::string> picturesOf(const std::string& file);

    // The layout component of node (its first widget child); null when it has none.
    static Widget* getLayoutComponent(Node* node);
    // The animation component of node (its first Animation child); null when it has none.
    static Animation* getAnimationComponent(Node* node);
};

} // namespace engine
