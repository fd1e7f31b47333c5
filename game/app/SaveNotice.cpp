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

namespace {
constexpr float kBannerHeight = 96.0f;
constexpr float kFontSize = 22.0f;
constexpr float kFadeSeconds = 0.5f;
} // namespace

engine::Node* SaveNotice::showIfUnsaved(engine::Scene* scene) {
    if (!scene || !engine::KeyValueStore::getInstance().isInMemory()) {
        return nullptr;
    }
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* banner =
        engine::LayerColor::create(engine::Color4B{60, 30, 10, 220}, size.width, kBannerHeight);
    if (!banner) {
        return nullptr;
    }
    banner->setPosition(0, size.height - kBannerHeight);
    if (engine::Label* text = engine::Label::create(TEXT, engine::Label::DEFAULT_FONT, kFontSize)) {
        text->setTextColor(engine::Color3B{255, 248, 225});
        text->setPosition(size.width / 2, kBannerHeight / 2);
        banner->addChild(text);
    }
    scene->addChild(banner, Z_ORDER, TAG);
    banner->runAction(
        engine::Sequence::create({engine::DelayTime::create(SHOWN_SECONDS),
                                  engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    return banner;
}
