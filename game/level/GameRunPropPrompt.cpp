#include "game/level/GameRun.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/board/SushiSprite.h"
#include "game/ui/LayoutTags.h"

// What an armed prop waits for, said on the screen: the spoon, the eat-bean man, the magic stick
// and the rainbow block act on the next piece tapped (Rugt acts at once and waits for nothing).

namespace {

constexpr int PROMPT_Z = 15;
constexpr float FONT = 24.0f;
constexpr const char* PROMPT = "Tap a piece to use it";
// Just above the prop bar, and below the board's lowest row.
constexpr float LOWEST_Y = 140.0f;
constexpr float GAP = 22.0f;
constexpr int WAITING_PROPS[] = {0, 1, 2, 4};

} // namespace

void GameRun::showPropPrompt() {
    const bool waiting = std::any_of(std::begin(WAITING_PROPS), std::end(WAITING_PROPS),
                                     [this](int prop) { return propOn[prop]; });
    engine::Node* prompt = getChildByTag(LayoutTags::LevelScene::PROP_PROMPT);
    if (!waiting) {
        if (prompt) {
            prompt->removeFromParent();
        }
        return;
    }
    if (prompt) {
        return;
    }
    engine::Text* line = engine::Text::create(PROMPT, engine::Label::DEFAULT_FONT, FONT);
    line->setTextColor(engine::Color3B{255, 255, 255});
    line->setOutline(3, engine::Color3B{90, 50, 20});
    const float boardBottom =
        _board.rowNum > 0 ? _board.positionOfItem(0, 0).y - SushiSprite::getContentHeigt() / 2 : LOWEST_Y;
    line->setPosition(270.0f, std::max(LOWEST_Y, boardBottom - GAP));
    addChild(line, PROMPT_Z, LayoutTags::LevelScene::PROP_PROMPT);
}
