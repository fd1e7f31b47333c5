/*
 * Fills its content box with one colour, using a quad without a texture. The colour given is split
 * between the node's colour and its opacity, so fading the layer or a parent fades the fill.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/render/ScreenFitting.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = ScreenFitting::get().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Starts fully transparent, so nothing is drawn until the opacity is raised.
bool LayerColor::init() {
    const Size size = ScreenFitting::get().getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would come back here without end. Layer::init
    // also sets the full design size, so the requested size must be set after it.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    if (displayedOpacity == 0 || w <= 0 || h <= 0) {
        return;
    }
    renderer.drawQuad(nullptr, nodeToWorld, Rect(0, 0, w, h), QuadUV{0, 0, 0, 0},
                      Color4B{_color.r, _color.g, _color.b, displayedOpacity}, BlendMode::Normal);
}

} // namespace engine
