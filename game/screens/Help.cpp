/*
 * Shows a modal picture page over whatever lies beneath it. init builds the dimming layer and the
 * picture, then registers a touch listener and a key listener tied to this node's place in the
 * scene graph. Both lead to close(), which starts the shrinking removal once.
 */
#include "game/screens/Help.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/ui/NodeTool.h"

namespace {
constexpr std::uint8_t DIM_OPACITY = 100;
}

Help* Help::create() {
    // The page comes back autoreleased, so the caller has to add it to a parent to keep it.
    return engine::createAutoreleased<Help>();
}

bool Help::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The menu stays in sight behind the page, dimmed, so the page reads as over it.
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, DIM_OPACITY},
                                                         2 * visible.width, 2 * visible.height);
    // The layer is twice the visible size and shifted by half of it, so it reaches half a screen
    // past each edge: at a width of 720 it spans -360 to 1080 from the origin.
    dim->setPosition(origin.x - visible.width / 2, origin.y - visible.height / 2);
    addChild(dim, 1);
    // Without the picture the page still dims the screen and can be closed.
    if (engine::Sprite* picture = engine::Sprite::create("help.png")) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(picture, 2, PICTURE_TAG);
        NodeTool::scaleSize(picture);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Keeps a touch that the page claims from reaching the touch listeners behind it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return TouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { TouchEnd(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    // The back key or Enter closes the page; the keys that would walk the menu's buttons beneath
    // it do nothing while it shows.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        using engine::KeyCode;
        if (key == KeyCode::Back || key == KeyCode::Select) {
            close();
        } else if (key != KeyCode::Up && key != KeyCode::Down && key != KeyCode::Left &&
                   key != KeyCode::Right && key != KeyCode::Tab) {
            // Other keys leave before stopPropagation, so they still reach the listeners after
            // this one, such as one for the music key.
            return;
        }
        event->stopPropagation();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Help::close() {
    // The flag is never set back, so a release and a key press during the shrinking start the
    // removal only once.
    if (_closing) {
        return;
    }
    _closing = true;
    NodeTool::scaleSizeRemoveMySelf(this);
}

void Help::update(float) {}

bool Help::TouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what makes the engine deliver its end to TouchEnd; returning false
    // would leave the page open on a tap.
    return true;
}

void Help::TouchEnd(engine::Touch*, engine::Event*) {
    close();
}
