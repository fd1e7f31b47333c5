#pragma once

namespace engine {

class Node;
class Texture;

// A still picture of part of the scene graph, for the darkened background of an overlay.
class Snapshot {
public:
    // Draws root and its subtree once, as the screen shows it, into a new texture the size of the
    // design area (autoreleased); null with no renderer. The picture is stored upside down, bottom
    // row first, as the game expects: show it in a sprite with setFlippedY(true).
    static Texture* capture(Node* root);
};

} // namespace engine
