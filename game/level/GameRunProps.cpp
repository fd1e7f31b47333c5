#include "game/level/GameRun.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/data/Goods.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"

// The five props that the player arms from the panel, and the bombs of the map's booster.

namespace {

// Bombs that the map's booster puts on the board.
constexpr int BOMB_COUNT = OFFERS[BOOSTER_BOMBS].grant.amount;
// Draws per bomb before the booster gives up on a board with too few pieces to arm.
constexpr int BOMB_DRAWS = 1000;
constexpr int OFFER_Z = 10;

constexpr int SPOON_MOVEMENT = 0;
constexpr int MAGIC_STICK_MOVEMENT = 1;
constexpr int EAT_BEAN_MOVEMENT = 2;
constexpr int RAINBOW_MOVEMENT = 4;
// The eat-bean man walks in along the touched row, a little above its centres, and off the right.
constexpr float EAT_BEAN_TIME = 3.0f;
constexpr float EAT_BEAN_END_X = 600.0f;
constexpr float EAT_BEAN_RAISE = 30.0f;
constexpr float EAT_BEAN_SCALE = 0.7f;

} // namespace

void GameRun::placeBoughtBombs() {
    if (SceneFlow::takeBoughtBooster(BOOSTER_BOMBS)) {
        randomBoom();
    }
}

void GameRun::usePropOn(SushiSprite* piece) {
    // Prop 3 acts without a touch; the others act on the touched piece. The touch may go on to swap
    // the piece, as any touch may, when the piece stays on the board: the rainbow block only turns
    // it, while the spoon, the magic stick and the eat-bean man setting out take it off. The eat-bean
    // man already crossing takes nothing from the touch.
    bool takesPiece = false;
    if (propOn[SPOON]) {
        propSpoon(piece);
        takesPiece = true;
    }
    if (propOn[EAT_BEAN_MAN] && !isEatBeanRun) {
        propEatBeanMan(piece);
        takesPiece = true;
    }
    if (propOn[MAGIC_STICK]) {
        propMagicStick(piece);
        takesPiece = true;
    }
    if (propOn[RAINBOW_BLOCK]) {
        propRainbowBlock(piece);
    }
    if (takesPiece) {
        _board.firstSushi = nullptr;
    }
}

bool GameRun::armProp(int prop) {
    if (propOn[prop]) {
        return false;
    }
    // Taken in the store: a second copy of the game may have used the last one already.
    if (GameData::getInstance()->getPropNum(prop) <= 0 || !GameData::getInstance()->spendPropNum(prop, 1)) {
        if (engine::Node* offer = SceneFlow::inLevelOffer(propOffer(prop))) {
            NodeTool::scaleSize(offer);
            addChild(offer, OFFER_Z, LayoutTags::LevelScene::PROP_OFFER);
        }
        return false;
    }
    propOn[prop] = true;
    if (prop == EAT_BEAN_MAN) {
        isEatBeanRun = false;
    }
    setPropBtn(rootLayout);
    refreshAllNumberData(rootLayout);
    return true;
}

void GameRun::setPropSpoon() {
    armProp(SPOON);
}

void GameRun::setPropEatBeanMan() {
    armProp(EAT_BEAN_MAN);
}

void GameRun::setPropMagicStick() {
    armProp(MAGIC_STICK);
}

void GameRun::setPropRainbowBlock() {
    armProp(RAINBOW_BLOCK);
}

void GameRun::setPropRugt() {
    if (armProp(RUGT)) {
        propRugt();
    }
}

void GameRun::setPropBtn(engine::Node* layout) {
    if (!layout) {
        return;
    }
    bool anyArmed = false;
    for (bool on : propOn) {
        anyArmed = anyArmed || on;
    }
    for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
        if (auto* button = dynamic_cast<engine::Widget*>(
                layout->getChildByTag(LayoutTags::LevelPanel::propButton(prop)))) {
            const bool usable = !anyArmed || propOn[prop];
            button->setTouchEnabled(usable);
            button->setBright(usable);
        }
    }
    showPropPrompt();
}

void GameRun::showPropEffect(int movement, SushiSprite* piece) {
    if (!propEffect) {
        return;
    }
    propEffect->play(movement);
    propEffect->setPosition(piece->getPosition());
    propEffect->setVisible(true);
    propEffect->setScale(1.0f);
}

void GameRun::propSpoon(SushiSprite* piece) {
    showPropEffect(SPOON_MOVEMENT, piece);
    _board.markRemove(piece);
    propOn[SPOON] = false;
    setPropBtn(rootLayout);
}

void GameRun::propMagicStick(SushiSprite* piece) {
    showPropEffect(MAGIC_STICK_MOVEMENT, piece);
    const SuShiIconType type = piece->getSuShiIconTypeId();
    for (int col = 0; col < _board.colNum; ++col) {
        for (int row = 0; row < _board.rowNum; ++row) {
            SushiSprite* q = _board.sushiAt(row, col);
            if (q && q->getSuShiIconTypeId() == type) {
                _board.markRemove(q);
            }
        }
    }
    propOn[MAGIC_STICK] = false;
    setPropBtn(rootLayout);
}

void GameRun::propRainbowBlock(SushiSprite* piece) {
    showPropEffect(RAINBOW_MOVEMENT, piece);
    piece->setSuShiIconTypeId(RAINBOW);
    piece->setRCount(1);
    piece->setMultiple(1);
    piece->multipleVisible();
    piece->setState(0);
    propOn[RAINBOW_BLOCK] = false;
    setPropBtn(rootLayout);
}

void GameRun::propRugt() {
    for (int i = 0; i < _board.rowNum * _board.colNum; ++i) {
        SushiSprite* piece = _board.matrix[i];
        if (!piece) {
            continue;
        }
        const SuShiIconType type = piece->getSuShiIconTypeId();
        for (int j = 0; j < _board.taskCount; ++j) {
            if (type <= COLOR_5 && _board.taskList[j][0] == type + 1) {
                piece->addMultiple(1);
            }
        }
    }
    propOn[RUGT] = false;
    setPropBtn(rootLayout);
}

void GameRun::propEatBeanMan(SushiSprite* piece) {
    if (isEatBeanRun) {
        return;
    }
    if (!propEffect) {
        // Nobody to walk the row: the prop is spent as the spoon would be.
        _board.markRemove(piece);
        propOn[EAT_BEAN_MAN] = false;
        setPropBtn(rootLayout);
        return;
    }
    propEffect->play(EAT_BEAN_MOVEMENT);
    propEffect->setVisible(true);
    propEffect->setScale(EAT_BEAN_SCALE);
    const float y = piece->getPositionY() + EAT_BEAN_RAISE;
    propEffect->setPosition(0.0f, y);
    isEatBeanRun = true;
    eatBeanRow = piece->getRow();
    propEffect->runAction(engine::Sequence::create({
        engine::MoveTo::create(EAT_BEAN_TIME, engine::Vec2(EAT_BEAN_END_X, y)),
        engine::CallFunc::create([this] {
            propOn[EAT_BEAN_MAN] = false;
            setPropBtn(rootLayout);
            propEffect->setVisible(false);
            isEatBeanRun = false;
            eatBeanRow = -1;
        }),
    }));
}

void GameRun::eatBeanManRun() {
    if (_board.isBusy || !propOn[EAT_BEAN_MAN] || !isEatBeanRun || !propEffect) {
        return;
    }
    const float x = propEffect->getPositionX();
    const float halfWidth = SushiSprite::getContentWidth() / 2;
    for (int i = 0; i < _board.rowNum * _board.colNum; ++i) {
        SushiSprite* piece = _board.matrix[i];
        if (piece && piece->getRow() == eatBeanRow && piece->getPositionX() - halfWidth < x) {
            _board.markRemove(piece);
            return;
        }
    }
}

void GameRun::GoundBoomBlock(SushiSprite* piece) {
    if (!piece || piece->getSuShiIconTypeId() != BOMB) {
        return;
    }
    _board.markRemove(piece);
    const int row = piece->getRow();
    const int col = piece->getCol();
    // Above, below, left, right, then the four corners; sushiAt keeps the walk inside the board.
    static const int around[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    std::list<SushiSprite*> blast;
    for (const auto& d : around) {
        if (SushiSprite* q = _board.sushiAt(row + d[0], col + d[1])) {
            blast.push_back(q);
        }
    }
    _board.clearSushis(blast);
}

void GameRun::randomBoom() {
    const int cells = _board.rowNum * _board.colNum;
    if (cells <= 0) {
        return;
    }
    NodeTool::seedRandom();
    for (int k = 0; k < BOMB_COUNT; ++k) {
        for (int draw = 0; draw < BOMB_DRAWS; ++draw) {
            SushiSprite* piece = _board.matrix[lrand48() % cells];
            if (piece && piece->getSuShiIconTypeId() != BOMB) {
                propBoomBlock(piece);
                break;
            }
        }
    }
}

void GameRun::propBoomBlock(SushiSprite* piece) {
    piece->setSuShiIconTypeId(BOMB);
    piece->setRCount(1);
    piece->setMultiple(1);
    piece->multipleVisible();
    piece->setState(1);
}
