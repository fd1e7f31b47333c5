#pragma once

#include "engine/platform/Application.h"

// The launch of the game and its answers to the background and foreground.
class AppDelegate : public engine::ApplicationDelegate {
public:
    static constexpr float DESIGN_WIDTH = 540.0f;
    static constexpr float DESIGN_HEIGHT = 960.0f;
    static constexpr const char* ASSET_FOLDER = "w540";
    // The folder under the user's data folder that keeps the player's progress.
    static constexpr const char* SAVE_FOLDER = "orchard-cascade";
    static constexpr const char* VIEW_TITLE = "My Game";
    // Seconds after the launch at which the player's progress is read, off the start path.
    static constexpr float SAVE_WARM_DELAY = 0.25f;

    // Fixes the display settings and runs the main menu as the first scene.
    bool applicationDidFinishLaunching() override;
    // The frame loop stops; music is not touched.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
