#include "game/screens/MenuLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/HostCalls.h"
#include "game/app/PlaceholderView.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/screens/GameSelect.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

bool MenuLayer::isShowExit = true;
bool MenuLayer::isShowExitIng = false;

namespace {
constexpr int EXIT_CONFIRM = LayoutTags::Exit::CONFIRM;
constexpr int EXIT_CANCEL = LayoutTags::Exit::CANCEL;
constexpr float MAP_FADE = 0.5f;
} // namespace

engine::Scene* SceneFlow::menuScene() {
    return MenuLayer::scene();
}

void SceneFlow::setMenuShowsExit(bool show) {
    MenuLayer::isShowExit = show;
}

MenuLayer* MenuLayer::create() {
    return engine::createAutoreleased<MenuLayer>();
}

engine::Scene* MenuLayer::scene() {
    return SceneKit::sceneWith<MenuLayer>();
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
    SceneKit::changeScene(GameSelect::createScene(), MAP_FADE);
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
    engine::Widget* dialog = SceneKit::loadCentredLayout(LayoutTags::Exit::FILE);
    if (dialog) {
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
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == EXIT_CONFIRM) {
        isShowExitIng = false;
        menuCloseCallback2(sender);
    } else if (tag == EXIT_CANCEL) {
        isShowExitIng = false;
        engine::Director::getInstance()->popScene();
    }
}

engine::Scene* MenuLayer::getTwoScene() {
    return SceneKit::overlayOver(this);
}

void MenuLayer::menuCloseCallback2(engine::Ref*) {
    engine::Director::getInstance()->end();
}
