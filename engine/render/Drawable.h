#pragma once

namespace engine {

class Renderer;

// What a renderer is handed to draw or to load ahead on its own (an off-screen picture, the warming
// of a scene during a fade): a subtree of the scene graph, which implements it.
class Drawable {
public:
    virtual ~Drawable() = default;
    // Draws the subtree where it stands in the world (its parent's world transform), at full opacity
    // whatever its ancestors' opacity.
    virtual void drawInPlace(Renderer& renderer) = 0;
};

} // namespace engine
