#include "game/screens/LifeClock.h"

#include <cstdint>
#include <cstdio>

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

LifeClock::LifeClock(int lifeLabelTag, int countdownLabelTag)
    : _lifeLabel(lifeLabelTag), _countdownLabel(countdownLabelTag) {}

void LifeClock::initGetLifeTime() {
    GameData* data = GameData::getInstance();
    const std::int64_t now = NodeTool::getCurrentTime();
    const std::int64_t anchor = data->getLifeTime();
    if (anchor >= now) {
        // A clock set back: nothing is credited until it passes the anchor again.
        lifeCountdown = static_cast<float>(anchor - now + PERIOD);
        return;
    }
    const std::int64_t elapsed = now - anchor;
    const int cap = data->getMaxLife();
    if (data->getLifeNum() < cap) {
        const std::int64_t due = elapsed / PERIOD;
        // Credited at most up to the cap, so that a clock far ahead cannot overflow the count.
        const std::int64_t room = cap - data->getLifeNum();
        data->saveLifeNum(static_cast<int>(due < room ? due : room));
    }
    lifeCountdown = data->getLifeNum() < cap ? static_cast<float>(PERIOD - elapsed % PERIOD) : PERIOD;
}

void LifeClock::RefreshLifeData(engine::Node* layout) {
    GameData* data = GameData::getInstance();
    NodeTool::RefreshTextBMFontNum(layout, _lifeLabel, data->getLifeNum());
    const std::int64_t now = NodeTool::getCurrentTime();
    const std::int64_t anchor = data->getLifeTime();
    if (anchor <= now) {
        const std::int64_t moved = now - (now - anchor) % PERIOD;
        if (moved != anchor) {
            data->saveLifeTime(static_cast<long>(moved));
        }
    }
}

void LifeClock::updateTime(engine::Node* layout, float dt) {
    GameData* data = GameData::getInstance();
    if (data->getLifeNum() < data->getMaxLife()) {
        lifeCountdown -= dt;
        if (lifeCountdown <= 0) {
            lifeCountdown = PERIOD;
            data->saveLifeNum(1);
            RefreshLifeData(layout);
        }
        const int s = static_cast<int>(lifeCountdown);
        char text[32];
        std::snprintf(text, sizeof text, "%d : %d", s / 60, s % 60);
        setText(layout, _countdownLabel, text);
    } else {
        setText(layout, _countdownLabel, "0:0");
        RefreshLifeData(layout);
    }
}
