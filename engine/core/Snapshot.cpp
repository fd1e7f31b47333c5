/*
 * Draws a node's subtree into a texture through the director's renderer; a missing node or
 * renderer gives null.
 */
#include "engine/core/Snapshot.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

Texture* Snapshot::capture(Node* root) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !root) {
        return nullptr;
    }
    return renderer->renderToTexture(root);
}

} // namespace engine
