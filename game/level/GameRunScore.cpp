#include "game/board/GameRun.h"

#include <cmath>

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/board/SushiSprite.h"
#include "game/data/GameData.h"
#include "game/ui/LayoutTags.h"

// The score of the level, and the numbers of its head-up display.

namespace {

constexpr int STAR_MARKS[3] = {39, 59, 79}; // a star shows above its mark

} // namespace

void GameRun::addScore(std::list<SushiSprite*> chain) {
    const int n = static_cast<int>(chain.size());
    if (n < 3) {
        return;
    }
    int sum = 0;
    for (SushiSprite* piece : chain) {
        if (piece) {
            sum += piece->getMultiple();
        }
    }
    switch (n) {
    case 4:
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
    score += 5;
    refreshAllNumberData(rootLayout);
}

void GameRun::refreshAllNumberData(engine::Node* layout) {
    if (!layout) {
        return;
    }
    if (isBoss) {
        setTextBMFont(layout->getChildByTag(LayoutTags::BossPanel::MOVES), stepLeft);
        if (auto* bar =
                dynamic_cast<engine::LoadingBar*>(layout->getChildByTag(LayoutTags::BossPanel::MOVES_BAR))) {
            bar->setPercent(stepNum > 0 ? static_cast<float>(stepLeft * 100 / stepNum) : 0.0f);
        }
    } else {
        // A level without a three-star score has no scale to measure against: it shows 0 %.
        const int percent = maxScore > 0 ? score * 100 / maxScore : 0;
        setTextBMFontAndSymbol(layout->getChildByTag(LayoutTags::GamePanel::SCORE_PERCENT), percent);
        if (auto* bar =
                dynamic_cast<engine::LoadingBar*>(layout->getChildByTag(LayoutTags::GamePanel::SCORE_BAR))) {
            bar->setPercent(static_cast<float>(percent));
        }
        for (int i = 0; i < 3; ++i) {
            if (auto* star =
                    dynamic_cast<engine::Widget*>(layout->getChildByTag(LayoutTags::GamePanel::STARS[i]))) {
                star->setTouchEnabled(false);
                star->setBright(percent > STAR_MARKS[i]);
            }
        }
        setTextBMFont(layout->getChildByTag(LayoutTags::GamePanel::MOVES), stepLeft);
    }
    for (int i = 0; i < GameData::PROP_NUM; ++i) {
        setTextBMFont(layout->getChildByTag(LayoutTags::LevelPanel::propLabel(i)),
                      GameData::getInstance()->getPropNum(i));
    }
}

void GameRun::clearMultiple(std::list<SushiSprite*>) {}

void GameRun::addMultiple(std::list<SushiSprite*>) {}
