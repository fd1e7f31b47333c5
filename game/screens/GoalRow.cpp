/*
 * Builds a level's goal row in two passes. The first reads the level's record and collects labels
 * and icons in order; the second places them left to right while adding up the width, which then
 * centres the whole row on x.
 */
#include "game/screens/GoalRow.h"

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/level/GameRun.h"

namespace {

constexpr float FONT = 20.0f;
constexpr float ICON_SIZE = 36.0f;
constexpr float GAP = 6.0f;
constexpr float GOAL_GAP = 18.0f;
const engine::Color3B INK{92, 58, 30};

engine::Text* words(const std::string& text) {
    engine::Text* label = engine::Text::create(text, engine::Label::DEFAULT_FONT, FONT);
    label->setTextColor(INK);
    // Anchored at the middle of its left edge, so the running width can serve directly as a
    // piece's x position.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    return label;
}

} // namespace

void GoalRow::addTo(engine::Node* parent, int level, float x, float y) {
    if (!parent) {
        return;
    }
    readJson::readandCreat("data.json");
    const Scenes* record = readJson::getScenes(level);
    if (!record) {
        return;
    }
    // The row's pieces left to right, then the whole row centred on x.
    std::vector<engine::Node*> pieces;
    if (record->getIsBoss()) {
        pieces.push_back(words("Defeat the boss"));
    } else {
        pieces.push_back(words("Goals"));
        int** goals = record->getTaskData();
        for (int i = 0; goals && i < 4; ++i) {
            // A null entry counts as kind 0, which the range test below skips.
            const int kind = goals[i] ? goals[i][0] : 0;
            if (kind < 1 || kind > 8) {
                continue;
            }
            // Kinds count from 1 and the paths from 0, so kind 8 takes taskPath[7]. If the sprite
            // can't be created, the amount is still shown, without a picture.
            if (engine::Sprite* icon = engine::Sprite::create(GameRun::taskPath[kind - 1])) {
                const engine::Size size = icon->getContentSize();
                // Scaled by width alone: a picture 72 wide gets 0.5. One without width keeps its
                // own size, which avoids a division by zero.
                icon->setScale(size.width > 0 ? ICON_SIZE / size.width : 1.0f);
                icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
                pieces.push_back(icon);
            }
            pieces.push_back(words("x " + std::to_string(goals[i][1])));
        }
    }
    engine::Node* row = engine::Node::create();
    float width = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Node* piece = pieces[i];
        const bool icon = dynamic_cast<engine::Sprite*>(piece) != nullptr;
        if (i > 0) {
            // The wider gap stands before an icon and so separates one goal from the next, while
            // an amount stays 6 from its own icon.
            width += icon ? GOAL_GAP : GAP;
        }
        piece->setPosition(width, 0);
        width += piece->getContentSize().width * piece->getScale();
        row->addChild(piece);
    }
    // The pieces run from 0 to width inside the row, so a row 200 wide centred on x = 360 starts
    // at 260.
    row->setPosition(x - width / 2, y);
    parent->addChild(row, 1, TAG);
}
