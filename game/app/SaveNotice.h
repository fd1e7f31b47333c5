#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

// The on-screen word that the player's progress is not kept as it should be: when the save store
// found no place it may write and plays on in memory, when it found its file damaged, or when a change
// could not be written, a banner over the scene says so, and why, for a few seconds. The launch asks
// once, after it has read the progress, and again whenever the store meets new trouble; the details
// (the file and why) went to the log.
class SaveNotice {
public:
    static constexpr int TAG = 9601;
    static constexpr int Z_ORDER = 10000; // above every dialog of the scene
    static constexpr float SHOWN_SECONDS = 6.0f;
    static constexpr const char* TEXT = "Your progress cannot be saved here.\n"
                                        "It is kept until the game closes.";
    static constexpr float MARGIN = 16.0f; // the least room between the text and the screen's edges

    // Adds the banner to scene when the store has trouble keeping the progress (it keeps it only in
    // memory, it recovered a damaged file, or a change could not be written), with the reason; the
    // banner fades out and removes itself. Null when all is well (or scene is null).
    static engine::Node* showIfUnsaved(engine::Scene* scene);
    // The words of the banner for the store's present trouble; empty when there is none.
    static std::string troubleText();
    // The same banner with any text: what the player must hear that is not about saving (a level that
    // cannot be opened). Replaces a banner still shown.
    static engine::Node* showText(engine::Scene* scene, const std::string& text);
};
