/*
 * Turns the save store's present trouble into a sentence and shows it as a banner that goes away
 * by itself. The text is worked out first, and an empty one means no banner at all. A banner
 * carries a fixed tag, by which the next one finds and replaces it, so a scene shows one at a
 * time.
 */
#include "game/app/SaveNotice.h"

#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kBannerHeight = 96.0f;
constexpr float kFontSize = 22.0f;
constexpr float kFadeSeconds = 0.5f;
} // namespace

std::string SaveNotice::troubleText() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The reason is read after this call, since it is this call that opens the store and so may
    // find the trouble.
    const engine::KeyValueStore::Trouble trouble = store.getTrouble(); // opens the store first
    const std::string reason = store.getTroubleReason();
    switch (trouble) {
    case engine::KeyValueStore::Trouble::None:
        return "";
    case engine::KeyValueStore::Trouble::InMemory:
        return std::string(TEXT) + "\n(" + reason + ")";
    case engine::KeyValueStore::Trouble::Recovered:
        return "The save file was damaged and is kept aside.\nWhat it still held is saved anew.";
    case engine::KeyValueStore::Trouble::WriteFailed:
        return "Your last change could not be saved:\n" + reason + ".";
    }
    // Reached only by a value outside the cases above; it counts as no trouble.
    return "";
}

engine::Node* SaveNotice::showIfUnsaved(engine::Scene* scene) {
    // Without a scene the store is not even asked, so a null scene does not cause it to open here.
    const std::string text = scene ? troubleText() : std::string();
    return text.empty() ? nullptr : showText(scene, text);
}

engine::Node* SaveNotice::showText(engine::Scene* scene, const std::string& text) {
    if (!scene) {
        return nullptr;
    }
    if (engine::Node* old = scene->getChildByTag(TAG)) {
        old->removeFromParent();
    }
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* banner =
        engine::LayerColor::create(engine::Color4B{60, 30, 10, 220}, size.width, kBannerHeight);
    if (!banner) {
        return nullptr;
    }
    banner->setPosition(0, size.height - kBannerHeight);
    if (engine::Label* label = engine::Label::create(text, engine::Label::DEFAULT_FONT, kFontSize)) {
        label->setTextColor(engine::Color3B{255, 248, 225});
        label->setPosition(size.width / 2, kBannerHeight / 2);
        // A long reason is drawn smaller rather than past the screen's edges.
        const engine::Size drawn = label->getContentSize();
        const float room = size.width - 2 * MARGIN;
        if (drawn.width > room || drawn.height > kBannerHeight) {
            // The smaller ratio makes both sides fit. On a 540 wide window room is 508, so a text
            // of 635 by 60 gets min(0.8, 1.6) = 0.8 and is drawn 508 by 48.
            label->setScale(std::min(room / drawn.width, kBannerHeight / drawn.height));
        }
        banner->addChild(label);
    }
    scene->addChild(banner, Z_ORDER, TAG);
    // The banner leaves the scene after about 6.5 seconds, 6 shown and 0.5 fading, so callers
    // should not hold the returned pointer longer.
    banner->runAction(
        engine::Sequence::create({engine::DelayTime::create(SHOWN_SECONDS),
                                  engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    return banner;
}
