#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class LabelAtlas;
class Node;
} // namespace engine

// Number labels drawn from digit images, the refresh of a number text by tag, the pop-in and
// pop-out of every dialog, the goal banner's slide, the clock and the seeding of random draws. Every
// operation is static; the one state is the fixed seed of a reproducible run.
class NodeTool {
public:
    struct AtlasStyle {
        const char* image;
        int glyphWidth;
        int glyphHeight;
        engine::Vec2 anchor;
    };
    static constexpr int STYLE_COUNT = 7;
    static const AtlasStyle atlasStyles[STYLE_COUNT];

    // A new label showing value ("%d") at position with the style's anchor; null for a style outside 0..6.
    static engine::LabelAtlas* createLabelAtlas(int value, const engine::Vec2& position, int style);
    // A new label showing text from "number/shuzi.png" (":" is the multiplier sign); only style 0.
    static engine::LabelAtlas* createLabelAtlasStr(const std::string& text, const engine::Vec2& position,
                                                   int style);
    // Writes value into the text child of parent with this tag; a null parent or a missing child is skipped.
    static void RefreshTextBMFontNum(engine::Node* parent, int tag, int value);
    // Pop-in: scale 0.5, then 1.1 with a fade to full opacity over 0.2 s, then 1.0 over 0.1 s.
    static void scaleSize(engine::Node* node);
    // Pop-out: scale 1.0, then 0.5 with a fade to transparent over 0.2 s, then removed from its parent.
    static void scaleSizeRemoveMySelf(engine::Node* node);
    // Places node at start, moves it to middle, holds, moves it to end, then removes it.
    static void moveFormLeftToRight(engine::Node* node, const engine::Vec2& start, float inTime,
                                    const engine::Vec2& middle, float holdTime, const engine::Vec2& end,
                                    float outTime);
    // Calendar seconds since 1970: the clock of the lives.
    static std::int64_t getCurrentTime();
    // Seeds srand48 before a run of random draws: from the fixed seed when one is set (a
    // reproducible run), else from the clock, so every second of play draws differently.
    static void seedRandom();
    // From now on seedRandom() seeds from seed; clearFixedSeed() goes back to the clock.
    static void setFixedSeed(std::int64_t seed);
    static void clearFixedSeed();
};
