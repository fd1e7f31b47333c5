/*
 * Turns a purchase code into goods: the code picks a row of PURCHASES, and the row's kind decides
 * what is saved and which screen is refreshed.
 */
#include "game/screens/MessageSMS.h"

#include <string>

#include "engine/base/Log.h"
#include "game/app/SceneFlow.h"
#include "game/data/GameData.h"
#include "game/data/Goods.h"
#include "game/level/GameRun.h"
#include "game/screens/ShopZuanShi.h"

MessageSMS* MessageSMS::getInstance() {
    static MessageSMS instance;
    return &instance;
}

void MessageSMS::sendMessage(int code) {
    // Kept before the code is checked, so a refused code also becomes the last one requested.
    lastCode = code;
    doReslut(code);
}

void MessageSMS::doReslut(int code) {
    // Must come before the table is read, since code is used directly as the index into PURCHASES.
    if (!isPurchaseCode(code)) {
        engine::Log::message("purchase code " + std::to_string(code) + " is not sold; nothing granted");
        return;
    }
    GameData* data = GameData::getInstance();
    const Grant& grant = PURCHASES[code];
    switch (grant.what) {
    case GOODS_WEAKER_BOSS:
        GameRun::refreshBuyBossHp();
        break;
    case GOODS_DIAMONDS:
        // Saved first, so that the refresh after it runs with the new amount already in the store.
        data->saveZuanShiNum(grant.amount);
        ShopZuanShi::RefreshResult();
        break;
    case GOODS_MAX_LIFE:
        data->saveMaxLife(grant.amount);
        break;
    case GOODS_PROP:
        data->savePropNum(grant.prop, grant.amount);
        GameRun::refreshData();
        break;
    case GOODS_MOVES:
        GameRun::refreshStepData();
        break;
    default:
        // The table sells nothing else by code.
        break;
    }
    engine::Log::message("purchase code " + std::to_string(code) + " granted in the game; nothing is paid");
}
