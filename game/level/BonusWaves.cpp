#include "game/level/BonusWaves.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "game/board/SushiSprite.h"
#include "game/level/GameRun.h"
#include "game/ui/NodeTool.h"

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

void BonusWaves::getBigJiangLi() {
    clearJiangLiList();
    run.isJiangLi = true;
    jiangLiNum = WAVE_PICKS;
    NodeTool::seedRandom();
    run.schedule([this](float dt) { bigJiangLiUpdate(dt); }, PICK_INTERVAL, "bigJiangLiUpdate");
}

void BonusWaves::bigJiangLiUpdate(float) {
    if (jiangLiNum < 1) {
        return;
    }
    const int cells = run.board().rowNum * run.board().colNum;
    std::vector<int> candidates;
    for (int i = 0; i < cells; ++i) {
        if (run.board().matrix[i] && run.board().matrix[i]->getRCount() > 0) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        // Nothing left to pick: the wave goes off with what it has, and the picks it could not make
        // still take their moves, so that the level comes to its end.
        run.subStep(jiangLiNum);
        jiangLiNum = 0;
    } else {
        int cell = -1;
        for (int draw = 0; draw < PICK_DRAWS && cell < 0; ++draw) {
            const int r = static_cast<int>(lrand48() % cells);
            if (run.board().matrix[r] && run.board().matrix[r]->getRCount() > 0) {
                cell = r;
            }
        }
        if (cell < 0) {
            cell = candidates.front();
        }
        SushiSprite* piece = run.board().matrix[cell];
        const engine::Vec2 target = run.board().positionOfItem(piece->getRow(), piece->getCol());
        if (engine::Node* glitter = run.liziVec2(GLITTER_START, GLITTER)) {
            glitter->runAction(engine::MoveTo::create(PICK_FLIGHT, target));
        }
        // The piece is held for the flight: if a line takes it meanwhile, no new piece can come to
        // its cell at its address and be taken for it.
        piece->retain();
        const std::shared_ptr<SushiSprite> held(piece, [](SushiSprite* p) { p->release(); });
        // Timed on the layer, as the goal credits are: the glitter may be gone before it arrives.
        run.runAction(engine::Sequence::create({
            engine::DelayTime::create(PICK_FLIGHT),
            engine::CallFunc::create([this, held, cell] {
                SushiSprite* picked = held.get();
                if (cell >= run.board().rowNum * run.board().colNum || run.board().matrix[cell] != picked) {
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
        run.subStep(1);
    }
    if (jiangLiNum > 0 && run.board().stepLeft > 0) {
        return;
    }
    run.unschedule("bigJiangLiUpdate");
    run.scheduleOnce([this](float dt) { sendEffe(dt); }, SET_OFF_DELAY, "sendEffe");
}

void BonusWaves::sendEffe(float) {
    run.isJiangLi = false;
    ++jiangLiWaves;
    markJLRemove();
    run.board().removeSushi2();
    // The blocks under and beside the wave's pieces take their hits in the same pass, as in every
    // other removal, so that the cells they free are filled by the refill that follows.
    run.board().removeGridBlock();
    clearJiangLiList(); // the board holds what the wave took until it has gone
}

void BonusWaves::pickForWave(SushiSprite* piece) {
    if (piece) {
        piece->retain();
        jiangLiList.push_back(piece);
    }
}

void BonusWaves::clearJiangLiList() {
    std::list<SushiSprite*> listed;
    listed.swap(jiangLiList);
    for (SushiSprite* piece : listed) {
        piece->release();
    }
}

void BonusWaves::markJLRemove() {
    SushiSprite** const cellsEnd = run.board().matrix + run.board().rowNum * run.board().colNum;
    for (SushiSprite* p : jiangLiList) {
        // A picked piece can leave the board before its wave goes off (a line of the settling board
        // took it): it is still held here, but no longer on the board, and the wave leaves it.
        if (std::find(run.board().matrix, cellsEnd, p) == cellsEnd) {
            continue;
        }
        p->setIsNeedRemove(true);
        run.board().markLineOf(p);
    }
}
