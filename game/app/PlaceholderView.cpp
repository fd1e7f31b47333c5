/*
 * Fills a parent node with a background picture and two lines of text, all centred across the
 * visible area. Positions start from the visible origin, so the page stays centred when that
 * origin is not zero. Nothing is cleared first: a second call on the same parent adds a second
 * set.
 */
#include "game/app/PlaceholderView.h"

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

void PlaceholderView::addTo(engine::Node* parent, const std::string& title, const std::string& hint) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("background.png");
    background->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    parent->addChild(background, -1);

    engine::Label* heading = engine::Label::create(title, engine::Label::DEFAULT_FONT, 44.0f);
    heading->setTextColor(engine::Color3B{255, 248, 225});
    heading->setOutline(3, engine::Color3B{70, 40, 20});
    // With a visible height of 960 and origin 0, the title stands at 595.2 and the hint at 432.
    heading->setPosition(origin.x + size.width / 2, origin.y + size.height * 0.62f);
    parent->addChild(heading, 1);

    engine::Label* note = engine::Label::create(hint, engine::Label::DEFAULT_FONT, 26.0f);
    note->setTextColor(engine::Color3B{255, 248, 225});
    note->setOutline(2, engine::Color3B{70, 40, 20});
    note->setPosition(origin.x + size.width / 2, origin.y + size.height * 0.45f);
    parent->addChild(note, 1);
}
