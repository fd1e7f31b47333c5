/*
 * Carries a node-space rectangle's four corners through nodeToWorld, then either passes them to
 * the implementation's drawTriangles as two triangles or tests their bounding box against the
 * design area.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/ScreenFitting.h"

namespace engine {

void Renderer::drawQuad(Texture* texture, const AffineTransform& nodeToWorld, const Rect& rect,
                        const QuadUV& uv, const Color4B& colour, BlendMode blend) {
    // Bottom-left, bottom-right, top-right, top-left: us, vs and kIndices rely on this order.
    const Vec2 corners[4] = {
        nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMinY())),
        nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
        nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMaxY())),
    };
    // Node space runs y up, so the quad's bottom edge samples the picture's bottom.
    const float us[4] = {uv.left, uv.right, uv.right, uv.left};
    const float vs[4] = {uv.bottom, uv.bottom, uv.top, uv.top};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] =
            Vertex{corners[i].x, corners[i].y, colour.r, colour.g, colour.b, colour.a, us[i], vs[i]};
    }
    // Both triangles share corners 0 and 2, the (a, b, c), (a, c, d) pattern by which SdlRenderer
    // recognises quads.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, vertices, 4, kIndices, 6, blend);
}

bool Renderer::isOutOfSight(const AffineTransform& nodeToWorld, const Rect& rect) {
    const Vec2 corners[4] = {
        nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMinY())),
        nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
        nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMaxY())),
    };
    // After a rotation any corner can be the extreme, so all four are compared.
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    const Size design = ScreenFitting::get().getWinSize();
    // Touching an edge counts as outside: at width 480, left 480 is out, 479 may show. A turned
    // rectangle can count as in sight when only its box overlaps.
    return right <= 0 || left >= design.width || top <= 0 || bottom >= design.height;
}

} // namespace engine
