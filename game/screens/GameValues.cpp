/*
 * Puts the static state of the level run, the map, the menu, the shops and the audio back to fixed
 * starting values in one pass, then installs the screen flow. It works on class-wide values alone
 * and builds no layer or scene.
 */
#include "game/screens/GameValues.h"

#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/data/Scenes.h"
#include "game/level/GameRun.h"
#include "game/level/Teach.h"
#include "game/screens/GameSelect.h"
#include "game/screens/MenuLayer.h"
#include "game/screens/MessageSMS.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ShopApple.h"
#include "game/screens/ShopTiLi.h"
#include "game/screens/ShopZuanShi.h"
#include "game/screens/Total.h"
#include "game/ui/NodeTool.h"

void GameValues::reset() {
    GameRun::curlev = 0;
    GameRun::gameRun = nullptr;
    GameRun::isShowTwoView = false;
    GameRun::score = 0;
    GameRun::maxScore = 0;
    Board::m_colorType = 3;
    for (int& colour : Board::colorTypeArray) {
        colour = 0;
    }
    // These three pointers are only set to null: nothing they pointed to is freed here.
    curScenesData = nullptr;
    zhenxin = nullptr;
    taskdata = nullptr;
    Teach::teaching = false;
    Teach::curteachIndex = 0;
    GameSelect::isNext = false;
    for (bool& bought : GameSelect::isBuyReady) {
        bought = false;
    }
    // Clearing the pointer neither removes nor releases the layer, so a map still in a scene stays
    // there.
    GameSelect::gameSelect = nullptr;
    MenuLayer::isShowExit = true;
    MenuLayer::isShowExitIng = false;
    ShopTiLi::pNode = nullptr;
    ShopApple::pNode = nullptr;
    ShopZuanShi::pNode = nullptr;
    Total::stepState = 0;
    MessageSMS::getInstance()->forget();
    Audio::isNoMusic = true;
    Audio::getInstance()->forget();
    NodeTool::clearFixedSeed();
    GameData::forget();
    ScreenFlow::install(); // the scene changes and the level's rules, as the program starts
}
