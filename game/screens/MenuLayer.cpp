#include "game/screens/MenuLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/app/HostCalls.h"
#include "game/app/PlaceholderView.h"
#include "game/audio/Audio.h"
#include "game/screens/GameSelect.h"
#include "game/ui/NodeTool.h"

bool MenuLayer::isShowExit = true;
bool MenuLayer::isShowExitIng = false;

namespace {
constexpr int EXIT_CONFIRM = 52;
constexpr int EXIT_CANCEL = 48;
} // namespace

MenuLayer* MenuLayer::create() {
    return engine::createAutoreleased<MenuLayer>();
}

engine::Scene* MenuLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    MenuLayer* layer = MenuLayer::create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool MenuLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    Audio::getInstance()->prepareFengMian();
    Audio::getInstance()->playFengMianBGM();
    PlaceholderView::addTo(this, "Orchard Cascade", "Tap to play");
    setTouchEnabled(true);
    registerBreak();
    return true;
}

bool MenuLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void MenuLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    scheduleOnce(MenuLayer::playGame, 0.0f, "playGame");
}

void MenuLayer::playGame(float) {
    GameSelect::isNext = false;
    engine::Scene* next = GameSelect::createScene();
    if (next) {
        engine::Director::getInstance()->replaceSceneWithFade(next, 0.5f, engine::Color3B::WHITE);
    }
}

void MenuLayer::registerBreak() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void MenuLayer::onKeyReleased(engine::KeyCode, engine::Event*) {
    if (isShowExit) {
        exitView();
    } else {
        HostCalls::callGameExit();
    }
}

void MenuLayer::exitView() {
    if (isShowExitIng) {
        return;
    }
    isShowExitIng = true;
    engine::Scene* overlay = getTwoScene();
    engine::Widget* dialog = engine::LayoutReader::load("publish/Page_tuichu.json");
    if (dialog) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        dialog->setPosition(dialog->getPosition() + engine::Vec2(visible.width / 2, visible.height / 2));
        NodeTool::scaleSize(dialog);
        overlay->addChild(dialog, 1);
        for (int tag : {EXIT_CONFIRM, EXIT_CANCEL}) {
            if (auto* button = dynamic_cast<engine::Widget*>(dialog->getChildByTag(tag))) {
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                        exitTouchEvent(sender, static_cast<int>(type));
                    });
            }
        }
    }
    engine::Director::getInstance()->pushScene(overlay);
}

void MenuLayer::exitTouchEvent(engine::Ref* sender, int type) {
    const auto phase = static_cast<engine::Widget::TouchEventType>(type);
    if (phase == engine::Widget::TouchEventType::Began) {
        Audio::getInstance()->playBtnM();
        return;
    }
    if (phase != engine::Widget::TouchEventType::Ended) {
        return;
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    if (button->getTag() == EXIT_CONFIRM) {
        isShowExitIng = false;
        menuCloseCallback2(sender);
    } else if (button->getTag() == EXIT_CANCEL) {
        isShowExitIng = false;
        engine::Director::getInstance()->popScene();
    }
}

engine::Scene* MenuLayer::getTwoScene() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Scene* overlay = engine::Scene::create();
    engine::Layer* pictureLayer = engine::Layer::create();
    overlay->addChild(pictureLayer);
    engine::Sprite* picture = engine::Sprite::createWithTexture(engine::Snapshot::capture(getScene()));
    picture->setPosition(visible.width / 2, visible.height / 2);
    picture->setFlippedY(true);
    pictureLayer->addChild(picture);
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, 100}, visible.width, visible.height);
    overlay->addChild(dim);
    return overlay;
}

void MenuLayer::menuCloseCallback2(engine::Ref*) {
    engine::Director::getInstance()->end();
}
