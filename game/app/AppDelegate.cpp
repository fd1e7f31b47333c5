#include "game/app/AppDelegate.h"

#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "game/app/HostCalls.h"
#include "game/app/SaveNotice.h"
#include "game/app/SceneFlow.h"
#include "game/audio/Audio.h"
#include "game/data/GameData.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getView()) {
        director->setView(engine::View::createHeadless(VIEW_TITLE));
    }
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::ShowAll);
    // The view keeps the size it really has (a window fitted to the display), and the picture is
    // fitted to that.
    director->getView()->setFrameSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    engine::FileUtils::getInstance().setSearchPaths({ASSET_FOLDER});
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    HostCalls::registerExports();

    engine::Scene* first = SceneFlow::menuScene();
    if (!first) {
        return false;
    }
    director->runWithScene(first);
    // Trouble the store meets later (a change it could not write, a damaged file) is told on screen
    // at the next frame, over whatever scene runs then: the store may meet it while a scene is built.
    engine::KeyValueStore::getInstance().setTroubleListener([director] {
        director->getScheduler()->scheduleOnce(
            [director](float) { SaveNotice::showIfUnsaved(director->getRunningScene()); }, nullptr, 0.0f,
            "saveTrouble");
    });
    // The player's progress is read on its first use, which would be the opening of the first
    // level: read it while the menu stands still instead, once the menu has been shown.
    // Reading it also tells whether it can be kept: if not, the player hears so on screen, once.
    director->getScheduler()->scheduleOnce(
        [director](float) {
            // The sound effects' switch is the player's, kept with the progress.
            Audio::isEffectsOn = GameData::getInstance()->getEffectsOn();
            director->getScheduler()->unschedule("saveTrouble", nullptr);
            SaveNotice::showIfUnsaved(director->getRunningScene());
        },
        nullptr, SAVE_WARM_DELAY, "readProgress");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
