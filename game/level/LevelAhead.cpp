#include "game/level/LevelAhead.h"

#include "engine/ui/LayoutReader.h"
#include "game/board/Board.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"
#include "game/level/LevelRules.h"
#include "game/ui/LayoutTags.h"

void LevelAhead::prepare(int level) {
    readJson::readandCreat("data.json");
    const Scenes* record = readJson::getScenes(level);
    if (!record) {
        return;
    }
    const bool boss = record->getIsBoss();
    Board::registerAnimations();
    LevelRules::registerAnimations(boss);
    engine::LayoutReader::measureTexts(boss ? LayoutTags::BossPanel::FILE : LayoutTags::GamePanel::FILE);
}
