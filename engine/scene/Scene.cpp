#include "engine/scene/Scene.h"

#include "engine/render/ScreenFitting.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    // Bottom-left at the position, turning and scaling about the centre of the design area.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(ScreenFitting::get().getWinSize());
    return true;
}

} // namespace engine
