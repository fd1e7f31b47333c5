/*
 * Turns cleared chains into points and shows the level's numbers on its panel. A chain is worth
 * the sum of its pieces' multipliers times a factor for its length. addMultiple raises the
 * multipliers around a chain and clearMultiple takes them back on the chain itself, so a chain has
 * to be scored before its multipliers are cleared. Changes to the score or the moves end in
 * refreshAllNumberData, which reads the current state afresh and can be called at any time.
 */
#include "game/level/GameRun.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/data/Goods.h"
#include "game/level/Boss.h"
#include "game/ui/LayoutTags.h"

// The score of the level, the piece multipliers that make the neighbours of a cleared line worth
// more, and the numbers of the head-up display.

namespace {

constexpr int BASE_SCORE = 5;
// Percentages of maxScore that earn the first, second and third star.
constexpr int STAR_PERCENTS[3] = {40, 60, 80};
// Moves that the purchase of more moves adds to the level.
constexpr int EXTRA_MOVES = PURCHASES[MORE_MOVES_CODE].amount;

bool isPermanentFloor(const GridSprite* block) {
    if (!block) {
        return false;
    }
    return blockKind(block->getBlockTypeId()).multiFloor;
}

bool contains(const std::list<SushiSprite*>& chain, const SushiSprite* piece) {
    for (const SushiSprite* q : chain) {
        if (q == piece) {
            return true;
        }
    }
    return false;
}

// n * 100 / total in integer arithmetic; 0 when there is nothing to measure against.
int percentOf(int n, int total) {
    // The product is formed in long long because n * 100 leaves the range of int once n passes
    // about 21 million. The division truncates, so 2 of 3 gives 66.
    return total > 0 ? static_cast<int>(static_cast<long long>(n) * 100 / total) : 0;
}

} // namespace

void GameRun::addScore(std::list<SushiSprite*> chain) {
    const int n = static_cast<int>(chain.size());
    if (n < 3) {
        return;
    }
    int sum = 0;
    for (SushiSprite* piece : chain) {
        // A null entry adds nothing to the sum but still counts in n, which picks the factor.
        if (piece) {
            sum += piece->getMultiple();
        }
    }
    // Longer chains pay more per piece: with all multipliers at 1, five pieces add 25, six add 90
    // and eight add 400.
    switch (n) {
    case 4:
        // Four pieces pay 1.25 per multiplier, and the fraction is dropped: a score of 100 with a
        // sum of 5 becomes 106.25 and is stored as 106.
        score = static_cast<int>(std::trunc(static_cast<double>(score) + 5.0 * sum * 0.25));
        break;
    case 5:
        score += 5 * sum;
        break;
    case 6:
        score += 15 * sum;
        break;
    case 7:
        score += 25 * sum;
        break;
    case 8:
        score += 50 * sum;
        break;
    default:
        break;
    }
    refreshAllNumberData(rootLayout);
}

void GameRun::addBaseScore() {
    score += BASE_SCORE;
    refreshAllNumberData(rootLayout);
}

// Walks the board instead of the chain and only compares the chain's pointers, so an entry that
// has already left the matrix is never dereferenced, and a piece listed twice is handled once.
void GameRun::clearMultiple(std::list<SushiSprite*> chain) {
    for (int i = 0; i < _board.rowNum * _board.colNum; ++i) {
        SushiSprite* piece = _board.matrix[i];
        if (!piece || !contains(chain, piece)) {
            continue;
        }
        // matrix and blockMatrix share one index per cell. On a permanent floor the piece loses a
        // single step; elsewhere it drops straight back to 1.
        if (isPermanentFloor(_board.blockMatrix[i])) {
            piece->addMultiple(-1);
        } else {
            piece->setMultiple(1);
            piece->multipleVisible();
        }
    }
}

// Members of the chain are neighbours too: in a row of three the middle piece is raised twice and
// each end once.
void GameRun::addMultiple(std::list<SushiSprite*> chain) {
    for (SushiSprite* piece : chain) {
        if (piece) {
            aroundSpriteAddMultiple(piece);
        }
    }
}

void GameRun::aroundSpriteAddMultiple(SushiSprite* piece) {
    const int r = piece->getRow();
    const int c = piece->getCol();
    const int around[4][2] = {{r + 1, c}, {r - 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& cell : around) {
        // Cells beyond the edge are asked for as well, so this relies on sushiAt giving null for
        // them.
        if (SushiSprite* q = _board.sushiAt(cell[0], cell[1])) {
            q->addMultiple(1);
        }
    }
}

void GameRun::refreshAllNumberData(engine::Node* layout) {
    if (!layout) {
        return;
    }
    if (_board.isBoss) {
        setTextBMFont(layout->getChildByTag(LayoutTags::BossPanel::MOVES), _board.stepLeft);
        // The cast gives null for a missing child or one of another type, so a panel without the
        // bar is simply passed over.
        if (auto* bar =
                dynamic_cast<engine::LoadingBar*>(layout->getChildByTag(LayoutTags::BossPanel::MOVES_BAR))) {
            bar->setPercent(static_cast<float>(percentOf(_board.stepLeft, _board.stepNum)));
        }
        if (boss) {
            setTextBMFont(layout->getChildByTag(LayoutTags::BossPanel::BOSS_HP), boss->getHp());
            if (auto* bar = dynamic_cast<engine::LoadingBar*>(
                    layout->getChildByTag(LayoutTags::BossPanel::BOSS_HP_BAR))) {
                bar->setPercent(static_cast<float>(percentOf(boss->getHp(), boss->getMaxHp())));
            }
        }
    } else {
        // A level without a three-star score has no scale to measure against: it shows 0 %.
        const int percent = percentOf(score, maxScore);
        setTextBMFontAndSymbol(layout->getChildByTag(LayoutTags::GamePanel::SCORE_PERCENT), percent);
        if (auto* bar =
                dynamic_cast<engine::LoadingBar*>(layout->getChildByTag(LayoutTags::GamePanel::SCORE_BAR))) {
            bar->setPercent(static_cast<float>(percent));
        }
        for (int i = 0; i < 3; ++i) {
            if (auto* star =
                    dynamic_cast<engine::Widget*>(layout->getChildByTag(LayoutTags::GamePanel::STARS[i]))) {
                star->setTouchEnabled(false);
                // Star i is lit when more than i stars are earned: two stars light 0 and 1.
                star->setBright(starsForScore(score) > i);
            }
        }
        setTextBMFont(layout->getChildByTag(LayoutTags::GamePanel::MOVES), _board.stepLeft);
    }
    for (int i = 0; i < GameData::PROP_NUM; ++i) {
        setTextBMFont(layout->getChildByTag(LayoutTags::LevelPanel::propLabel(i)),
                      GameData::getInstance()->getPropNum(i));
    }
}

// The parameter hides the member of the same name. With a maxScore of 1000 the thresholds are 400,
// 600 and 800, so 650 earns two stars.
int GameRun::starsForScore(int score) {
    const long long m = maxScore;
    if (m <= 0) {
        return 0;
    }
    int stars = 0;
    for (int percent : STAR_PERCENTS) {
        stars += score >= m * percent / 100 ? 1 : 0;
    }
    return stars;
}

void GameRun::refreshData() {
    isShowTwoView = true;
    if (gameRun && gameRun->rootLayout) {
        gameRun->refreshAllNumberData(gameRun->rootLayout);
    }
}

void GameRun::refreshStepData() {
    if (!gameRun || !gameRun->rootLayout) {
        return;
    }
    // The offer sits in an overlay pushed over the level; only that overlay is taken away.
    engine::Director* director = engine::Director::getInstance();
    // When the level's own scene is the one running there is no overlay, and a pop would remove
    // the level itself.
    if (director->getRunningScene() != gameRun->getScene()) {
        director->popScene();
    }
    // stopView and the hint both refuse to act while this is set, so it is cleared for play to go
    // on.
    gameRun->isLevelOver = false;
    gameRun->board().stepLeft += EXTRA_MOVES;
    gameRun->refreshAllNumberData(gameRun->rootLayout);
}
