#include "game/screens/LifeClock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/ui/NodeTool.h"

namespace {

void setText(engine::Node* layout, int tag, const char* text) {
    if (auto* label = layout ? dynamic_cast<engine::Text*>(layout->getChildByTag(tag)) : nullptr) {
        label->setString(text);
    }
}

} // namespace

std::string LifeClock::countdownText(int seconds) {
    const int s = seconds > 0 ? seconds : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

LifeClock::LifeClock(int lifeLabelTag, int countdownLabelTag)
    : _lifeLabel(lifeLabelTag), _countdownLabel(countdownLabelTag) {}

void LifeClock::initGetLifeTime() {
    GameData* data = GameData::getInstance();
    const std::int64_t now = NodeTool::getCurrentTime();
    std::int64_t anchor = data->getLifeTime();
    if (anchor > now + PERIOD) {
        // More than a period ahead is no countdown a player could wait out (a clock that was far
        // ahead once, or set back since): the lives count from now.
        engine::Log::message("lives: the life clock stood at " + std::to_string(anchor) +
                             ", more than one period after the clock's " + std::to_string(now) +
                             "; taken as a clock set back, the lives count from now");
        data->saveLifeTime(now);
        anchor = now;
    }
    if (anchor >= now) {
        // A clock set back: nothing is credited until it passes the anchor again.
        lifeCountdown = static_cast<float>(anchor - now + PERIOD);
        return;
    }
    const std::int64_t elapsed = now - anchor;
    creditLives(elapsed / PERIOD);
    // The periods since the anchor are all counted now; re-anchoring them credits nothing more.
    _periodsCounted = elapsed / PERIOD;
    lifeCountdown =
        data->getLifeNum() < data->getMaxLife() ? static_cast<float>(PERIOD - elapsed % PERIOD) : PERIOD;
}

void LifeClock::creditLives(std::int64_t periods) {
    GameData* data = GameData::getInstance();
    const int cap = data->getMaxLife();
    if (periods <= 0 || data->getLifeNum() >= cap) {
        return;
    }
    // Credited at most up to the cap, so that a clock far ahead cannot overflow the count, and in
    // 64 bits, so that a count far below the cap cannot either.
    const std::int64_t room = static_cast<std::int64_t>(cap) - data->getLifeNum();
    const std::int64_t credit = std::min({periods, room, std::int64_t{std::numeric_limits<int>::max()}});
    data->saveLifeNum(static_cast<int>(credit));
}

void LifeClock::RefreshLifeData(engine::Node* layout) {
    GameData* data = GameData::getInstance();
    NodeTool::RefreshTextBMFontNum(layout, _lifeLabel, data->getLifeNum());
    const std::int64_t now = NodeTool::getCurrentTime();
    const std::int64_t anchor = data->getLifeTime();
    if (anchor <= now) {
        // Whole periods that passed without the countdown seeing them (the clock moved on while the
        // screen stood still, or jumped) are credited before the anchor moves past them, so that no
        // life is lost and none is given twice.
        const std::int64_t periods = (now - anchor) / PERIOD;
        creditLives(periods - _periodsCounted);
        _periodsCounted = 0;
        // Written when it moves, and once on a first run, where it was only a default in memory;
        // not on every frame that finds it where it was.
        if (periods > 0 || !data->isLifeTimeStored()) {
            data->saveLifeTime(now - (now - anchor) % PERIOD);
        }
        NodeTool::RefreshTextBMFontNum(layout, _lifeLabel, data->getLifeNum());
    }
}

void LifeClock::updateTime(engine::Node* layout, float dt) {
    GameData* data = GameData::getInstance();
    if (data->getLifeNum() < data->getMaxLife()) {
        lifeCountdown -= dt;
        if (lifeCountdown <= 0) {
            lifeCountdown = PERIOD;
            data->saveLifeNum(1);
            _periodsCounted = 1; // the period this life stands for
            RefreshLifeData(layout);
        }
        setText(layout, _countdownLabel, countdownText(static_cast<int>(lifeCountdown)).c_str());
    } else {
        setText(layout, _countdownLabel, FULL);
        RefreshLifeData(layout);
    }
}
