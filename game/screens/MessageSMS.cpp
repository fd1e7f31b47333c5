#include "game/screens/MessageSMS.h"

#include <string>

#include "engine/base/Log.h"
#include "game/app/SceneFlow.h"
#include "game/board/GameRun.h"
#include "game/data/GameData.h"
#include "game/screens/ShopZuanShi.h"

namespace {

// Codes 1..5: diamond packs.
constexpr int DIAMOND_PACKS[5] = {20, 44, 72, 160, 360};
// Codes 7..11: props of kinds 0..4.
constexpr int PROP_PACKS[GameData::PROP_NUM] = {10, 8, 6, 6, 8};

constexpr int BOSS_HP = 0;
constexpr int FIRST_DIAMOND_PACK = 1;
constexpr int LAST_DIAMOND_PACK = 5;
constexpr int MAX_LIFE = 6;
constexpr int FIRST_PROP_PACK = 7;
constexpr int LAST_PROP_PACK = 11;
constexpr int MORE_MOVES = 12;

} // namespace

void SceneFlow::sendPurchase(int code) {
    MessageSMS::getInstance()->sendMessage(code);
}

MessageSMS* MessageSMS::getInstance() {
    static MessageSMS instance;
    return &instance;
}

void MessageSMS::sendMessage(int code) {
    lastCode = code;
    doReslut(code);
}

void MessageSMS::doReslut(int code) {
    GameData* data = GameData::getInstance();
    if (code == BOSS_HP) {
        GameRun::refreshBuyBossHp();
    } else if (code >= FIRST_DIAMOND_PACK && code <= LAST_DIAMOND_PACK) {
        data->saveZuanShiNum(DIAMOND_PACKS[code - FIRST_DIAMOND_PACK]);
        ShopZuanShi::RefreshResult();
    } else if (code == MAX_LIFE) {
        data->saveMaxLife(1);
    } else if (code >= FIRST_PROP_PACK && code <= LAST_PROP_PACK) {
        const int prop = code - FIRST_PROP_PACK;
        data->savePropNum(prop, PROP_PACKS[prop]);
        GameRun::refreshData();
    } else if (code == MORE_MOVES) {
        GameRun::refreshStepData();
    } else {
        engine::Log::message("purchase code " + std::to_string(code) + " is not sold; nothing granted");
        return;
    }
    engine::Log::message("purchase code " + std::to_string(code) + " granted in the game; nothing is paid");
}
