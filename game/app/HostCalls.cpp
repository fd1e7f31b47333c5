/*
 * Carries choices and requests between the host program and the game. Each function hands its
 * argument straight to the part that owns the setting and keeps no state here. registerExports
 * publishes the two flag setters by name, and the functions for a desktop host belong before the
 * launch.
 */
#include "game/app/HostCalls.h"

#include "engine/base/HostBridge.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneReader.h"
#include "game/app/AppDelegate.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/ui/LayoutTags.h"
#include "game/ui/NodeTool.h"

void HostCalls::callGameExit() {
    engine::HostBridge::callStaticMethod("HostActivity", "callGameExit");
}

void HostCalls::registerExports() {
    engine::HostBridge::registerExport("setSoundOn", [](int flag) { setSoundOn(flag); });
    engine::HostBridge::registerExport("setShowFrame", [](int flag) { setShowFrame(flag); });
}

void HostCalls::openProgress(const std::string& file) {
    // The folder goes first: it is where the progress lives when file is empty.
    engine::KeyValueStore::setSaveFolder(AppDelegate::SAVE_FOLDER);
    engine::KeyValueStore::getInstance().setPath(file);
}

void HostCalls::chooseHint(bool on) {
    engine::KeyValueStore::getInstance().setBoolForKey(GameData::HINT_KEY, on);
}

void HostCalls::decodeFirstScreenAhead() {
    engine::FileUtils::getInstance().setSearchPaths({AppDelegate::ASSET_FOLDER});
    engine::TextureCache::decodeAhead(engine::SceneReader::picturesOf(LayoutTags::MenuScene::FILE));
}

void HostCalls::fixRandomSeed(std::int64_t seed) {
    NodeTool::setFixedSeed(seed);
}

extern "C" void setSoundOn(int flag) {
    // Any nonzero flag gives true, and true means music on, whatever the field's name suggests.
    Audio::isNoMusic = flag != 0;
}

extern "C" void setShowFrame(int flag) {
    SceneFlow::setMenuShowsExit(flag != 0);
}
