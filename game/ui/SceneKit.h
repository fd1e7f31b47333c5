#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Node;
class Ref;
class Widget;
} // namespace engine

// How every screen of the game makes its scene, changes to another one and lays an overlay over a
// still picture of itself. Each screen and dialog goes through here, so that every change looks the
// same and a change of the look is made in one place.
class SceneKit {
public:
    // A new scene holding one new layer of type T; *alive, when given, is set to the layer. Null (and
    // *alive untouched) when either cannot be built.
    template <class T> static engine::Scene* sceneWith(T** alive = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        T* layer = T::create();
        if (!scene || !layer) {
            return nullptr;
        }
        scene->addChild(layer);
        if (alive) {
            *alive = layer;
        }
        return scene;
    }

    // Replaces the running scene by next through a fade through white of the given length. A null
    // next changes nothing. Run it from a one-shot timer, never inside a touch or key handler.
    static void changeScene(engine::Scene* next, float seconds);

    // A new scene showing a still picture of the scene that holds below (drawn the right way up)
    // under a black layer of opacity 100. The caller adds its dialog and pushes the scene.
    static engine::Scene* overlayOver(engine::Node* below);

    // Loads a layout for a dialog: anchor (0.5, 0.5), moved by half the visible size from the
    // position the file gives, so that the file's screen-sized root is centred. Null when the file
    // cannot be loaded.
    static engine::Widget* loadCentredLayout(const std::string& file);

    // The Ended phase of button touches, the Began phase sounding the button: the one shape of
    // every button handler. Returns the tag of the button whose touch ended, or -1.
    static int endedButtonTag(engine::Ref* sender, int type);
};
