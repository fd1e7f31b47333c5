#include "game/board/SushiSprite.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/LabelAtlas.h"
#include "game/board/Board.h"
#include "game/ui/NodeTool.h"

const char* const SushiSprite::sushiNormal[SushiSprite::TYPE_COUNT] = {
    "iconimg/icon1.png", "iconimg/icon2.png", "iconimg/icon3.png", "iconimg/icon4.png",
    "iconimg/icon5.png", "iconimg/icon6.png", "iconimg/icon7.png", "iconimg/icon8.png",
};

namespace {

// The three-hit piece shows one movement per counter: 21 for 3 hits left down to 24 for none.
constexpr int THREE_HIT_FIRST_MOVEMENT = 21;
constexpr int THREE_HIT_LAST_MOVEMENT = 24;

} // namespace

SushiSprite* SushiSprite::create(int row, int col) {
    auto* piece = engine::createAutoreleased<SushiSprite>();
    if (!piece) {
        return nullptr;
    }
    piece->setRow(row);
    piece->setCol(col);
    // A level with no colours drawn yet (a piece made outside a level) gets the first type.
    int type = COLOR_1;
    if (Board::m_colorType > 0) {
        type = Board::colorTypeArray[lrand48() % Board::m_colorType];
    }
    if (type < 0 || type >= TYPE_COUNT) {
        type = COLOR_1;
    }
    piece->setSuShiIconTypeId(static_cast<SuShiIconType>(type));
    piece->setRCount(PIECE_HITS[type]);
    piece->setMultiple(1);
    piece->multipleVisible();
    piece->setState(0);
    return piece;
}

bool SushiSprite::init() {
    if (!Sprite::init()) {
        return false;
    }
    const float w = getContentWidth();
    const float h = getContentHeigt();
    setContentSize(engine::Size(w, h));

    // A missing "icon" description leaves the piece without its picture; it still plays its part.
    anim = engine::Animation::create("icon");
    if (anim) {
        anim->setPosition(w / 2, h / 2);
        addChild(anim);
        anim->setMovementEventHandler([this](engine::Animation* animation, engine::MovementEvent event,
                                             const std::string& name) { bome_end(animation, event, name); });
    }

    engine::Sprite* badge = engine::Sprite::create("yuan.png");
    if (badge) {
        badge->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        badge->setPosition(32.0f, 0.0f);
        addChild(badge, 0, BADGE_TAG);
        const engine::Size size = badge->getContentSize();
        engine::LabelAtlas* label =
            NodeTool::createLabelAtlasStr(":1", engine::Vec2(size.width / 2, size.height / 2), 0);
        if (label) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            badge->addChild(label, 0, 0);
        }
    }
    multipleVisible();
    return true;
}

void SushiSprite::setState(int s) {
    state = s;
    if (!anim) {
        return;
    }
    int movement = suShiIconTypeId * 3 + s;
    if (suShiIconTypeId == THREE_HIT) {
        // The counter picks the image; the landing state does not change it.
        movement = THREE_HIT_FIRST_MOVEMENT + (3 - rCount);
        if (movement < THREE_HIT_FIRST_MOVEMENT) {
            movement = THREE_HIT_FIRST_MOVEMENT;
        } else if (movement > THREE_HIT_LAST_MOVEMENT) {
            movement = THREE_HIT_LAST_MOVEMENT;
        }
    }
    anim->play(movement);
}

void SushiSprite::bome_end(engine::Animation*, engine::MovementEvent event, const std::string&) {
    // The landing bounce loops; after its first round the piece goes back to idle.
    if (event == engine::MovementEvent::LoopComplete && state == 1) {
        setState(0);
    }
}

void SushiSprite::multipleVisible() {
    engine::Node* badge = getChildByTag(BADGE_TAG);
    if (!badge) {
        return;
    }
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(badge->getChildByTag(0))) {
        char text[16];
        std::snprintf(text, sizeof text, ":%d", multiple);
        label->setString(text);
    }
    badge->setVisible(multiple > 1);
}

void SushiSprite::addMultiple(int n) {
    setMultiple(getMultiple() + n);
    multipleVisible();
}

void SushiSprite::removeCount() {
    setRCount(getRCount() - 1);
    if (getRCount() <= 0) {
        setRCount(0);
        setIsNeedRemove(true);
    }
    if (getSuShiIconTypeId() == THREE_HIT) {
        setIsNeedRemove(true);
        setState(0);
    }
}
