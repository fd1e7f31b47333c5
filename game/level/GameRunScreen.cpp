#include "game/level/GameRun.h"

#include <cstdio>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/level/Teach.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"
#include "game/ui/SceneKit.h"

// The level's screen around the board: the background, the head-up display, the ways out of the
// level, the number writers and the particle helpers the rules use.

namespace {

constexpr int BACKGROUND_Z = -2;
constexpr int LAYOUT_Z = 2;
constexpr int PARTICLE_Z = 11;
constexpr float LEAVE_FADE = 0.5f;

} // namespace

void GameRun::buildScreen(const char* layoutFile, int levelLabelTag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        background->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        background->setPosition(0.0f, win.height);
        addChild(background, BACKGROUND_Z);
    }
    rootLayout = engine::LayoutReader::load(layoutFile);
    if (rootLayout) {
        addChild(rootLayout, LAYOUT_Z);
        NodeTool::RefreshTextBMFontNum(rootLayout, levelLabelTag, curlev + 1);
        refreshAllNumberData(rootLayout);
    }
}

void GameRun::initView() {
    buildScreen(LayoutTags::GamePanel::FILE, LayoutTags::GamePanel::LEVEL);
    initButton();
    _board.startGame();
}

void GameRun::initButton() {
    keyboard.registerKeys();
    if (!rootLayout) {
        return;
    }
    std::vector<int> tags = {LayoutTags::LevelPanel::PAUSE};
    for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
        tags.push_back(LayoutTags::LevelPanel::propButton(prop));
    }
    for (int tag : tags) {
        if (auto* button = dynamic_cast<engine::Widget*>(rootLayout->getChildByTag(tag))) {
            button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                touchEvent(sender, static_cast<int>(type));
            });
        }
    }
}

void GameRun::touchEvent(engine::Ref* sender, int type) {
    // Before the goals are presented the panel neither sounds nor acts.
    if (!_board.isReady) {
        return;
    }
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag < 0) {
        return;
    }
    if (Teach::teaching) {
        // A lesson that shows keeps the panel to the one button it points at, which gives the
        // lesson's prop and then does what it always does.
        if (tag != Teach::curteachIndex) {
            return;
        }
        lessons.lessonButtonPressed(tag);
    }
    using LayoutTags::LevelPanel::propButton;
    if (tag == LayoutTags::LevelPanel::PAUSE) {
        stopView();
    } else if (tag == propButton(0)) {
        setPropSpoon();
    } else if (tag == propButton(1)) {
        setPropEatBeanMan();
    } else if (tag == propButton(2)) {
        setPropMagicStick();
    } else if (tag == propButton(3)) {
        setPropRugt();
    } else if (tag == propButton(4)) {
        setPropRainbowBlock();
    }
}

engine::Scene* GameRun::getTwoScene() {
    return SceneKit::overlayOver(this);
}

namespace {

// The music button of the pause menu shows the music's state: bright while it is off.
void showMusicState(engine::Widget* button) {
    if (button) {
        button->setBright(!Audio::isNoMusic);
    }
}

// The same for the sound effects' switch.
void showSoundState(engine::Widget* button) {
    if (button) {
        button->setBright(!Audio::isEffectsOn);
    }
}

} // namespace

void GameRun::stopView() {
    // Only over the level itself while it is played: a pause menu pushed over another overlay, during a
    // fade or after the level's end would outlive the level it belongs to.
    engine::Director* director = engine::Director::getInstance();
    if (isLevelOver || pauseScene || director->isInTransition() ||
        director->getRunningScene() != getScene()) {
        return;
    }
    pauseScene = getTwoScene();
    if (engine::Widget* menu = SceneKit::loadCentredLayout(LayoutTags::Pause::FILE)) {
        NodeTool::scaleSize(menu);
        pauseScene->addChild(menu, 1);
        for (int tag : {LayoutTags::Pause::RESUME, LayoutTags::Pause::MAP, LayoutTags::Pause::MUSIC,
                        LayoutTags::Pause::SOUND}) {
            if (auto* button = dynamic_cast<engine::Widget*>(menu->getChildByTag(tag))) {
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                        twoViewTouchEvent(sender, static_cast<int>(type));
                    });
            }
        }
        showMusicState(dynamic_cast<engine::Widget*>(menu->getChildByTag(LayoutTags::Pause::MUSIC)));
        showSoundState(dynamic_cast<engine::Widget*>(menu->getChildByTag(LayoutTags::Pause::SOUND)));
        if (auto* help = dynamic_cast<engine::Widget*>(menu->getChildByTag(LayoutTags::Pause::HELP))) {
            help->setVisible(false);
            help->setTouchEnabled(false);
        }
        // The keys of the pause menu: back or P resumes, M switches the music; the focus coming
        // back lets the music go on and leaves the menu open.
        engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this, menu](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Back || key == engine::KeyCode::Pause) {
                resumeFromPause();
            } else if (key == engine::KeyCode::Music) {
                Audio::getInstance()->pause(!Audio::isNoMusic);
                showMusicState(dynamic_cast<engine::Widget*>(menu->getChildByTag(LayoutTags::Pause::MUSIC)));
            } else if (key == engine::KeyCode::FocusGained) {
                Audio::getInstance()->holdMusic(false);
            }
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                      menu);
        KeyFocus::attach(menu, menu);
    }
    engine::Director::getInstance()->pushScene(pauseScene);
}

void GameRun::resumeFromPause() {
    if (!pauseScene) {
        return;
    }
    pauseScene = nullptr;
    Audio::getInstance()->holdMusic(false);
    engine::Director::getInstance()->popScene();
}

void GameRun::twoViewTouchEvent(engine::Ref* sender, int type) {
    const int tag = SceneKit::endedButtonTag(sender, type);
    if (tag == LayoutTags::Pause::RESUME) {
        resumeFromPause();
    } else if (tag == LayoutTags::Pause::MAP) {
        pauseScene = nullptr;
        engine::Director::getInstance()->popScene();
        scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
    } else if (tag == LayoutTags::Pause::MUSIC) {
        Audio::getInstance()->pause(!Audio::isNoMusic);
        showMusicState(dynamic_cast<engine::Widget*>(sender));
    } else if (tag == LayoutTags::Pause::SOUND) {
        Audio::isEffectsOn = !GameData::getInstance()->getEffectsOn();
        GameData::getInstance()->saveEffectsOn(Audio::isEffectsOn);
        showSoundState(dynamic_cast<engine::Widget*>(sender));
    }
}

namespace {

// A level left from an overlay pushed over it (the won or failed screen) leaves with the overlay:
// the overlay is popped first, so that the next scene replaces the level and nothing of it stays
// behind in the scene stack. The next scene is made once the level is forgotten, so that a new level
// scene names itself in gameRun.
void leaveLevel(engine::Scene* (*next)()) {
    engine::Director* director = engine::Director::getInstance();
    if (GameRun::gameRun && director->getRunningScene() != GameRun::gameRun->getScene()) {
        director->popScene();
    }
    GameRun::gameRun = nullptr;
    engine::Scene* scene = next();
    // A scene that cannot be built (its layout said why) leaves the player on the menu rather than
    // on a level that is over.
    SceneKit::changeScene(scene ? scene : SceneFlow::menuScene(), LEAVE_FADE);
}

} // namespace

void GameRun::gotoSelectView(float) {
    leaveLevel(SceneFlow::mapScene);
}

void GameRun::gotoMySelf(float) {
    leaveLevel(GameRun::createScene);
}

void GameRun::setTextBMFont(engine::Node* label, int n) {
    if (auto* text = dynamic_cast<engine::Text*>(label)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", n);
        text->setString(buffer);
    }
}

void GameRun::setTextBMFontAndSymbol(engine::Node* label, int n) {
    if (auto* text = dynamic_cast<engine::Text*>(label)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d%%", n);
        text->setString(buffer);
    }
}

engine::Node* GameRun::lizi(engine::Node* node, const std::string& file) {
    if (!node) {
        return nullptr;
    }
    return liziVec2(node->getPosition(), file);
}

engine::Node* GameRun::liziVec2(const engine::Vec2& position, const std::string& file) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) {
        return nullptr;
    }
    particle->setScale(0.5f);
    particle->setPosition(position);
    particle->setBlendAdditive(false);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, PARTICLE_Z);
    return particle;
}
