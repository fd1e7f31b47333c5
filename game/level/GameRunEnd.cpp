#include "game/level/GameRun.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneFlow.h"
#include "game/board/SushiSprite.h"
#include "game/ui/NodeTool.h"

// The end of a level: met goals with moves to spare turn the moves, five at a time, into row and
// column clearers that are set off (the bonus waves); then the won screen opens. Moves used up open
// the offer of five more moves first.

namespace {

constexpr int WAVE_PICKS = 5;
constexpr float PICK_INTERVAL = 0.2f;
constexpr float PICK_FLIGHT = 0.5f;
constexpr float SET_OFF_DELAY = 1.0f;
constexpr float PICKED_SCALE = 1.1f;
// Draws for one pick before it takes the first piece that qualifies (a board of few such pieces).
constexpr int PICK_DRAWS = 10000;
constexpr const char* GLITTER = "lizi/shanshanliang_1.plist";
const engine::Vec2 GLITTER_START(120, 850);

} // namespace

void GameRun::getBigJiangLi() {
    clearJiangLiList();
    _board.isJiangLi = true;
    jiangLiNum = WAVE_PICKS;
    NodeTool::seedRandom();
    schedule([this](float dt) { bigJiangLiUpdate(dt); }, PICK_INTERVAL, "bigJiangLiUpdate");
}

void GameRun::bigJiangLiUpdate(float) {
    if (jiangLiNum < 1) {
        return;
    }
    const int cells = _board.rowNum * _board.colNum;
    std::vector<int> candidates;
    for (int i = 0; i < cells; ++i) {
        if (_board.matrix[i] && _board.matrix[i]->getRCount() > 0) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        // Nothing left to pick: the wave goes off with what it has, and the picks it could not make
        // still take their moves, so that the level comes to its end.
        subStep(jiangLiNum);
        jiangLiNum = 0;
    } else {
        int cell = -1;
        for (int draw = 0; draw < PICK_DRAWS && cell < 0; ++draw) {
            const int r = static_cast<int>(lrand48() % cells);
            if (_board.matrix[r] && _board.matrix[r]->getRCount() > 0) {
                cell = r;
            }
        }
        if (cell < 0) {
            cell = candidates.front();
        }
        SushiSprite* piece = _board.matrix[cell];
        const engine::Vec2 target = _board.positionOfItem(piece->getRow(), piece->getCol());
        if (engine::Node* glitter = liziVec2(GLITTER_START, GLITTER)) {
            glitter->runAction(engine::MoveTo::create(PICK_FLIGHT, target));
        }
        // The piece is held for the flight: if a line takes it meanwhile, no new piece can come to
        // its cell at its address and be taken for it.
        piece->retain();
        const std::shared_ptr<SushiSprite> held(piece, [](SushiSprite* p) { p->release(); });
        // Timed on the layer, as the goal credits are: the glitter may be gone before it arrives.
        runAction(engine::Sequence::create({
            engine::DelayTime::create(PICK_FLIGHT),
            engine::CallFunc::create([this, held, cell] {
                SushiSprite* picked = held.get();
                if (cell >= _board.rowNum * _board.colNum || _board.matrix[cell] != picked) {
                    return;
                }
                picked->setDisplayMode(lrand48() % 2 != 0 ? ROW_CLEAR : COLUMN_CLEAR);
                picked->setIsNeedRemove(false);
                picked->setIgnoreCheck(false);
                pickForWave(picked);
                picked->setScale(PICKED_SCALE);
            }),
        }));
        --jiangLiNum;
        subStep(1);
    }
    if (jiangLiNum > 0 && _board.stepLeft > 0) {
        return;
    }
    unschedule("bigJiangLiUpdate");
    scheduleOnce([this](float dt) { sendEffe(dt); }, SET_OFF_DELAY, "sendEffe");
}

void GameRun::sendEffe(float) {
    _board.isJiangLi = false;
    ++jiangLiWaves;
    markJLRemove();
    _board.removeSushi2();
    // The blocks under and beside the wave's pieces take their hits in the same pass, as in every
    // other removal, so that the cells they free are filled by the refill that follows.
    _board.removeGridBlock();
    clearJiangLiList(); // the board holds what the wave took until it has gone
}

void GameRun::pickForWave(SushiSprite* piece) {
    if (piece) {
        piece->retain();
        jiangLiList.push_back(piece);
    }
}

void GameRun::clearJiangLiList() {
    std::list<SushiSprite*> listed;
    listed.swap(jiangLiList);
    for (SushiSprite* piece : listed) {
        piece->release();
    }
}

void GameRun::markJLRemove() {
    SushiSprite** const cellsEnd = _board.matrix + _board.rowNum * _board.colNum;
    for (SushiSprite* p : jiangLiList) {
        // A picked piece can leave the board before its wave goes off (a line of the settling board
        // took it): it is still held here, but no longer on the board, and the wave leaves it.
        if (std::find(_board.matrix, cellsEnd, p) == cellsEnd) {
            continue;
        }
        p->setIsNeedRemove(true);
        _board.markLineOf(p);
    }
}

void GameRun::totalView(float) {
    engine::Node* won = SceneFlow::wonScreen();
    if (!won) {
        // The won screen could not be built (its layout said why); the win itself is saved, and
        // the map takes the player on rather than an empty overlay that no tap leaves.
        engine::Log::message("the won screen of level " + std::to_string(curlev + 1) +
                             " could not be shown; the win is saved; back to the map");
        scheduleOnce(GameRun::gotoSelectView, 0.0f, "gotoSelectView");
        return;
    }
    engine::Scene* overlay = getTwoScene();
    NodeTool::scaleSize(won);
    overlay->addChild(won);
    engine::Director::getInstance()->pushScene(overlay);
}

void GameRun::failBuyView(float) {
    engine::Scene* overlay = getTwoScene();
    if (engine::Node* offer = SceneFlow::moreMovesOffer()) {
        NodeTool::scaleSize(offer);
        overlay->addChild(offer);
    }
    engine::Director::getInstance()->pushScene(overlay);
}
