#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A rectangle of one RGBA colour; its alpha is the node's opacity.
class LayerColor : public Layer {
public:
    // The design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
};

} // namespace engine
