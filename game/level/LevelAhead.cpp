/*
 * Runs a level's loading steps early for their side effects and returns nothing to the caller. The
 * level's record is needed first, because its boss flag decides which animations and which panel
 * are prepared.
 */
#include "game/level/LevelAhead.h"

#include <string>

#include "engine/base/ImageInfo.h"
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
    const char* panel = boss ? LayoutTags::BossPanel::FILE : LayoutTags::GamePanel::FILE;
    engine::LayoutReader::measureTexts(panel);
    // The sizes of its pictures, which its sprites read from the files' headers.
    for (const std::string& picture : engine::LayoutReader::picturesOf(panel)) {
        int width = 0;
        int height = 0;
        // The sizes are discarded here; the call is made for the reading itself.
        engine::ImageInfo::readPngSize(picture, width, height);
    }
}
