/*
 * Changes scenes, builds the dimmed backdrop of a dialog, centres loaded layouts and filters
 * button touches. The functions keep no state between calls and leave the assembly to the caller,
 * who adds the layout to the overlay and passes its button events through endedButtonTag. The
 * backdrop is a picture taken at the time of the call, so later changes to the scene below do not
 * show in it.
 */
#include "game/ui/SceneKit.h"

#include "engine/core/Director.h"
#include "engine/core/Snapshot.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/audio/Audio.h"

namespace {
// Out of 255, so the picture keeps about 61% of its brightness.
constexpr std::uint8_t DIM_OPACITY = 100;
}

void SceneKit::changeScene(engine::Scene* next, float seconds) {
    if (next) {
        engine::Director::getInstance()->replaceSceneWithFade(next, seconds, engine::Color3B::WHITE);
    }
}

engine::Scene* SceneKit::overlayOver(engine::Node* below) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Scene* overlay = engine::Scene::create();
    engine::Layer* pictureLayer = engine::Layer::create();
    overlay->addChild(pictureLayer);
    // The whole scene is captured, not just below itself. With a null below, or one in no scene,
    // there is nothing to capture.
    engine::Node* root = below ? below->getScene() : nullptr;
    engine::Sprite* picture =
        engine::Sprite::createWithTexture(root ? engine::Snapshot::capture(root) : nullptr);
    if (picture) {
        picture->setPosition(visible.width / 2, visible.height / 2);
        // The captured picture is stored bottom row first.
        picture->setFlippedY(true);
        pictureLayer->addChild(picture);
    }
    overlay->addChild(
        engine::LayerColor::create(engine::Color4B{0, 0, 0, DIM_OPACITY}, visible.width, visible.height));
    return overlay;
}

engine::Widget* SceneKit::loadCentredLayout(const std::string& file) {
    engine::Widget* layout = engine::LayoutReader::load(file);
    if (!layout) {
        return nullptr;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With a visible size of 540 by 960, a file position of (0, 0) becomes (270, 480).
    layout->setPosition(layout->getPosition() + engine::Vec2(visible.width / 2, visible.height / 2));
    return layout;
}

int SceneKit::endedButtonTag(engine::Ref* sender, int type) {
    const auto phase = static_cast<engine::Widget::TouchEventType>(type);
    if (phase == engine::Widget::TouchEventType::Began) {
        Audio::getInstance()->playBtnM();
        return -1;
    }
    // A sender that is no Node ends in -1 like an unfinished touch, so callers cannot tell a
    // button tagged -1 from no click.
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (phase != engine::Widget::TouchEventType::Ended || !button) {
        return -1;
    }
    return button->getTag();
}
