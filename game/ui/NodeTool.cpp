/*
 * Builds number labels from digit images, runs the scale, fade and slide animations, and chooses
 * the seed for srand48. An animation helper sets the node's starting state at once and returns;
 * the action sequence it started plays on afterwards. Two of these sequences end in RemoveSelf, so
 * a caller must not count on the node still having its parent once they have run. Seeding is the
 * one part with state: setFixedSeed and clearFixedSeed switch the source that seedRandom reads at
 * its next call.
 */
#include "game/ui/NodeTool.h"

#include <cstdio>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/WallClock.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/ui/Text.h"

// The row number is the style createLabelAtlas takes. Rows 0 to 4 anchor at the top left corner,
// rows 5 and 6 at the centre, so the same position places them differently.
const NodeTool::AtlasStyle NodeTool::atlasStyles[NodeTool::STYLE_COUNT] = {
    {"number/zi0.png", 24, 26, {0.0f, 1.0f}},  {"number/zi1.png", 23, 33, {0.0f, 1.0f}},
    {"number/shuzi.png", 8, 13, {0.0f, 1.0f}}, {"number/levshuzi.png", 29, 39, {0.0f, 1.0f}},
    {"num/number4.png", 45, 62, {0.0f, 1.0f}}, {"qd/SZ_1.png", 20, 24, {0.5f, 0.5f}},
    {"qd/SZ_2.png", 20, 24, {0.5f, 0.5f}},
};

engine::LabelAtlas* NodeTool::createLabelAtlas(int value, const engine::Vec2& position, int style) {
    if (style < 0 || style >= STYLE_COUNT) {
        return nullptr;
    }
    const AtlasStyle& s = atlasStyles[style];
    // The longest 32-bit value, -2147483648, takes 11 characters and a closing null, so it fits.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, s.image, s.glyphWidth, s.glyphHeight, '0');
    if (label) {
        label->setAnchorPoint(s.anchor);
        label->setPosition(position);
    }
    return label;
}

engine::LabelAtlas* NodeTool::createLabelAtlasStr(const std::string& text, const engine::Vec2& position,
                                                  int style) {
    // Style 0 here is not row 0 of atlasStyles: the image, the 8 by 13 glyph and the anchor below
    // equal those of row 2.
    if (style != 0) {
        return nullptr;
    }
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, "number/shuzi.png", 8, 13, '0');
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        label->setPosition(position);
    }
    return label;
}

void NodeTool::RefreshTextBMFontNum(engine::Node* parent, int tag, int value) {
    if (!parent) {
        return;
    }
    // dynamic_cast gives null for a missing child as well as for one that is no Text, so one test
    // covers both.
    auto* text = dynamic_cast<engine::Text*>(parent->getChildByTag(tag));
    if (!text) {
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    text->setString(buffer);
}

void NodeTool::scaleSize(engine::Node* node) {
    if (!node) {
        return;
    }
    // Only the scale is reset; the fade starts from whatever opacity the node has.
    node->setScale(0.5f);
    node->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(0.2f, 1.1f), engine::FadeTo::create(0.2f, 255)}),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
}

void NodeTool::scaleSizeRemoveMySelf(engine::Node* node) {
    if (!node) {
        return;
    }
    node->setScale(1.0f);
    node->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(0.2f, 0.5f), engine::FadeTo::create(0.2f, 0)}),
        engine::RemoveSelf::create(),
    }));
}

void NodeTool::moveFormLeftToRight(engine::Node* node, const engine::Vec2& start, float inTime,
                                   const engine::Vec2& middle, float holdTime, const engine::Vec2& end,
                                   float outTime) {
    if (!node) {
        return;
    }
    node->setPosition(start);
    node->runAction(engine::Sequence::create({
        engine::MoveTo::create(inTime, middle),
        engine::DelayTime::create(holdTime),
        engine::MoveTo::create(outTime, end),
        engine::RemoveSelf::create(),
    }));
}

std::int64_t NodeTool::getCurrentTime() {
    return engine::WallClock::now();
}

namespace {
// A flag of its own, because 0 is a seed like any other.
bool hasFixedSeed = false;
std::int64_t fixedSeed = 0;
} // namespace

void NodeTool::seedRandom() {
    // With a fixed seed each call restarts the same sequence of draws; from the clock, two calls
    // within one second do so too.
    srand48(static_cast<long>(hasFixedSeed ? fixedSeed : getCurrentTime()));
}

void NodeTool::setFixedSeed(std::int64_t seed) {
    hasFixedSeed = true;
    fixedSeed = seed;
}

void NodeTool::clearFixedSeed() {
    hasFixedSeed = false;
    fixedSeed = 0;
}
