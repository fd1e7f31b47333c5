#include "game/screens/MenuLayer.h"

#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/anim/Animation.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "game/app/HostCalls.h"
#include "game/app/SaveNotice.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/screens/GameSelect.h"
#include "game/screens/Help.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

bool MenuLayer::isShowExit = true;
bool MenuLayer::isShowExitIng = false;

namespace {
constexpr int EXIT_CONFIRM = LayoutTags::Exit::CONFIRM;
constexpr int EXIT_CANCEL = LayoutTags::Exit::CANCEL;
constexpr float MAP_FADE = 0.5f;
// How long after the buttons show the map's texts are measured ahead.
constexpr float MAP_TEXTS_AHEAD = 0.5f;
// How long the opening's scenery takes to come out of the dark.
constexpr float OPENING_DARK_SECONDS = 0.4f;
} // namespace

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
    sceneRoot = engine::SceneReader::load(LayoutTags::MenuScene::FILE);
    if (!sceneRoot) {
        return false;
    }
    addChild(sceneRoot, 0);
    engine::Node* opening = sceneRoot->getChildByTag(LayoutTags::MenuScene::OPENING);
    engine::Node* buttons = sceneRoot->getChildByTag(LayoutTags::MenuScene::MENU);
    engine::Node* scenery = sceneRoot->getChildByTag(LayoutTags::MenuScene::SCENERY);
    engine::Widget* layout = buttons ? engine::SceneReader::getLayoutComponent(buttons) : nullptr;
    if (!opening || !buttons || !layout) {
        return false;
    }
    opening->setVisible(true);
    buttons->setVisible(false);
    if (scenery) {
        scenery->setVisible(false);
    }
    if (engine::Animation* animation = engine::SceneReader::getAnimationComponent(opening)) {
        animation->setMovementEventHandler([this](engine::Animation* a, engine::MovementEvent event,
                                                  const std::string& name) { bome_end(a, event, name); });
        // At launch, in a window, the screen stays black (as the opening begins) until the
        // opening's pictures are in, uploaded on a frame of their own; then it starts. The first
        // frame is shown the sooner, and no frame carries both the upload and the drawing.
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        const bool launching = !engine::Director::getInstance()->getRunningScene();
        if (launching && renderer && renderer->loadsAhead()) {
            // Its first pose names its pictures.
            animation->play(0);
            animation->stop();
            opening->setVisible(false);
            schedule(
                [this, opening, animation](float) {
                    if (_openingStep == OpeningStep::FirstFrame) {
                        _openingStep = OpeningStep::Loading;
                    } else if (_openingStep == OpeningStep::Loading) {
                        if (openingLoaded(opening)) {
                            _openingStep = OpeningStep::Loaded;
                        }
                    } else {
                        unschedule("openingAhead");
                        opening->setVisible(true);
                        startOpening(animation);
                    }
                },
                0.0f, "openingAhead");
        } else {
            startOpening(animation);
        }
    } else {
        bome_end(nullptr, engine::MovementEvent::Complete, "");
    }

    auto attach = [this, layout](int tag) {
        auto* button = dynamic_cast<engine::Widget*>(layout->getChildByTag(tag));
        if (button) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
        return button;
    };
    attach(LayoutTags::Menu::START);
    attach(LayoutTags::Menu::HELP);
    if (engine::Widget* exit = attach(LayoutTags::Menu::EXIT)) {
        // Every phase of a touch on the exit button is a press of the back key.
        exit->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType) {
            onKeyReleased(engine::KeyCode::Back, nullptr);
        });
    }
    for (int tag : {LayoutTags::Menu::SHOP, LayoutTags::Menu::DAILY, LayoutTags::Menu::MORE}) {
        if (auto* hidden = dynamic_cast<engine::Widget*>(layout->getChildByTag(tag))) {
            hidden->setVisible(false);
            hidden->setTouchEnabled(false);
        }
    }
    if (engine::Widget* music = attach(LayoutTags::Menu::MUSIC)) {
        music->setBright(Audio::isNoMusic);
    }
    // Shown from the progress once the buttons show (bome_end), when the progress has been read.
    attach(LayoutTags::Menu::SOUND);
    // Tab and the arrows walk the buttons and Enter presses one; the back key goes on to the menu.
    KeyFocus::attach(this, layout);
    registerBreak();
    return true;
}

void MenuLayer::startOpening(engine::Animation* opening) {
    opening->play(0);
    lightOpeningScenery(opening);
}

bool MenuLayer::openingLoaded(engine::Node* opening) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!renderer) {
        return true;
    }
    const bool shown = opening->isVisible();
    opening->setVisible(true);
    const bool loaded = renderer->loadAhead(opening);
    opening->setVisible(shown);
    return loaded;
}

void MenuLayer::lightOpeningScenery(engine::Animation* opening) {
    // The scenery comes out of the dark under the tumbling fruit: a black veil over its picture
    // fades away. (Fading the picture itself in over the black screen shows the same, but costs
    // the software renderer twice as much on each of those frames as the veil does.)
    auto* scenery = dynamic_cast<engine::Sprite*>(opening->getChildByName("bg"));
    if (!scenery) {
        return;
    }
    const engine::Size size = scenery->getContentSize();
    if (engine::LayerColor* veil =
            engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, size.width, size.height)) {
        scenery->addChild(veil);
        veil->runAction(engine::Sequence::create(
            {engine::FadeOut::create(OPENING_DARK_SECONDS), engine::RemoveSelf::create()}));
    }
}

void MenuLayer::bome_end(engine::Animation*, engine::MovementEvent event, const std::string&) {
    if (event != engine::MovementEvent::Complete || !sceneRoot) {
        return;
    }
    for (int tag : {LayoutTags::MenuScene::MENU, LayoutTags::MenuScene::SCENERY}) {
        if (engine::Node* node = sceneRoot->getChildByTag(tag)) {
            node->setVisible(true);
        }
    }
    if (engine::Node* opening = sceneRoot->getChildByTag(LayoutTags::MenuScene::OPENING)) {
        opening->setVisible(false);
    }
    engine::Node* buttons = sceneRoot->getChildByTag(LayoutTags::MenuScene::MENU);
    engine::Widget* layout = buttons ? engine::SceneReader::getLayoutComponent(buttons) : nullptr;
    if (auto* sound = layout ? dynamic_cast<engine::Widget*>(layout->getChildByTag(LayoutTags::Menu::SOUND))
                             : nullptr) {
        Audio::isEffectsOn = GameData::getInstance()->getEffectsOn();
        sound->setBright(Audio::isEffectsOn);
    }
    // While the menu rests, the map's texts are measured (their fonts opened): the frame that
    // builds the map on Play has that much less to do.
    scheduleOnce([](float) { engine::LayoutReader::measureTexts(LayoutTags::Map::FILE); }, MAP_TEXTS_AHEAD,
                 "mapTextsAhead");
}

void MenuLayer::touchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Menu::START) {
        scheduleOnce(MenuLayer::playGame, 0.0f, "playGame");
    } else if (tag == LayoutTags::Menu::HELP) {
        if (Help* help = Help::create()) {
            NodeTool::scaleSize(help);
            addChild(help, 3);
        }
    } else if (tag == LayoutTags::Menu::SOUND) {
        const bool on = !GameData::getInstance()->getEffectsOn();
        GameData::getInstance()->saveEffectsOn(on);
        Audio::isEffectsOn = on;
        if (auto* sound = dynamic_cast<engine::Widget*>(sender)) {
            sound->setBright(on);
        }
    } else if (tag == LayoutTags::Menu::MUSIC) {
        const bool on = !Audio::isNoMusic;
        Audio::getInstance()->pause(on);
        if (auto* music = dynamic_cast<engine::Widget*>(sender)) {
            music->setBright(on);
        }
    }
}

void MenuLayer::playGame(float) {
    GameSelect::isNext = false;
    engine::Scene* map = GameSelect::createScene();
    if (!map) {
        // Its layouts said which file failed and why; the player hears that the map cannot open.
        SaveNotice::showText(engine::Director::getInstance()->getRunningScene(),
                             "The level map cannot be shown:\na file of the game is missing or broken.");
        return;
    }
    SceneKit::changeScene(map, MAP_FADE);
}

void MenuLayer::registerBreak() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void MenuLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Music) {
        const bool on = !Audio::isNoMusic;
        Audio::getInstance()->pause(on);
        auto* buttons = sceneRoot ? sceneRoot->getChildByTag(LayoutTags::MenuScene::MENU) : nullptr;
        auto* layout = buttons ? engine::SceneReader::getLayoutComponent(buttons) : nullptr;
        if (auto* music = layout
                              ? dynamic_cast<engine::Widget*>(layout->getChildByTag(LayoutTags::Menu::MUSIC))
                              : nullptr) {
            music->setBright(on);
        }
        return;
    }
    // Only the back key leaves: the game's other keys (and the window's focus) mean nothing here.
    if (key != engine::KeyCode::Back) {
        return;
    }
    if (isShowExit) {
        exitView();
    } else {
        HostCalls::callGameExit();
    }
}

void MenuLayer::exitView() {
    exitViewOver(this);
}

void MenuLayer::exitViewOver(engine::Node* below) {
    if (isShowExitIng || !below) {
        return;
    }
    isShowExitIng = true;
    engine::Scene* overlay = SceneKit::overlayOver(below);
    engine::Widget* dialog = SceneKit::loadCentredLayout(LayoutTags::Exit::FILE);
    if (dialog) {
        NodeTool::scaleSize(dialog);
        if (KeyFocus* keys = KeyFocus::attach(dialog, dialog)) {
            keys->setBackButton(EXIT_CANCEL); // the back key again: the player stays
        }
        overlay->addChild(dialog, 1);
        for (int tag : {EXIT_CONFIRM, EXIT_CANCEL}) {
            if (auto* button = dynamic_cast<engine::Widget*>(dialog->getChildByTag(tag))) {
                button->addTouchEventListener([](engine::Ref* sender, engine::Widget::TouchEventType type) {
                    answerExit(sender, static_cast<int>(type));
                });
            }
        }
    }
    engine::Director::getInstance()->pushScene(overlay);
}

void MenuLayer::exitTouchEvent(engine::Ref* sender, int type) {
    answerExit(sender, type);
}

void MenuLayer::answerExit(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == EXIT_CONFIRM) {
        isShowExitIng = false;
        engine::Director::getInstance()->end();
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
