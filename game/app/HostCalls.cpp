#include "game/app/HostCalls.h"

#include "engine/base/HostBridge.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"

void HostCalls::callGameExit() {
    engine::HostBridge::callStaticMethod("HostActivity", "callGameExit");
}

void HostCalls::registerExports() {
    engine::HostBridge::registerExport("setSoundOn", [](int flag) { setSoundOn(flag); });
    engine::HostBridge::registerExport("setShowFrame", [](int flag) { setShowFrame(flag); });
}

extern "C" void setSoundOn(int flag) {
    Audio::isNoMusic = flag != 0;
}

extern "C" void setShowFrame(int flag) {
    SceneFlow::setMenuShowsExit(flag != 0);
}
