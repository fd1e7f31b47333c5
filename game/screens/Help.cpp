#include "game/screens/Help.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Sprite.h"
#include "game/ui/NodeTool.h"

Help* Help::create() {
    return engine::createAutoreleased<Help>();
}

bool Help::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    if (engine::Sprite* picture = engine::Sprite::create("help.png")) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(picture, 2, PICTURE_TAG);
        NodeTool::scaleSize(picture);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return TouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { TouchEnd(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void Help::update(float) {}

bool Help::TouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void Help::TouchEnd(engine::Touch*, engine::Event*) {
    NodeTool::scaleSizeRemoveMySelf(this);
}
