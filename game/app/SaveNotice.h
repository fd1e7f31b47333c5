#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

// The one on-screen word that the player's progress cannot be kept: when the save store found no
// place it may write and plays on in memory, a banner over the scene says so for a few seconds. The
// launch asks once, after it has read the progress; the details (the file and why) went to the log.
class SaveNotice {
public:
    static constexpr int TAG = 9601;
    static constexpr int Z_ORDER = 10000; // above every dialog of the scene
    static constexpr float SHOWN_SECONDS = 6.0f;
    static constexpr const char* TEXT = "Your progress cannot be saved here.\n"
                                        "It is kept until the game closes.";
    static constexpr float MARGIN = 16.0f; // the least room between the text and the screen's edges

    // Adds the banner to scene when the store keeps the progress only in memory; the banner fades
    // out and removes itself. Null when the store has a file (or scene is null).
    static engine::Node* showIfUnsaved(engine::Scene* scene);
};
