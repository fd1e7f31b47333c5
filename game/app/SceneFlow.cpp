/*
 * Forwards each request to a function pointer in one shared table, testing the entry before the
 * call. Callers therefore need no check of their own that a table is installed, but must handle a
 * null or false answer.
 */
#include "game/app/SceneFlow.h"

namespace {
SceneFlow::Screens& installed() {
    // Built on first use, so install may run even during static initialisation.
    static SceneFlow::Screens screens;
    return screens;
}
} // namespace

void SceneFlow::install(const Screens& screens) {
    // Replaces the whole table by copy: an entry left null in screens also clears the one
    // installed before.
    installed() = screens;
}

engine::Scene* SceneFlow::menuScene() {
    return installed().menuScene ? installed().menuScene() : nullptr;
}

engine::Scene* SceneFlow::mapScene() {
    return installed().mapScene ? installed().mapScene() : nullptr;
}

engine::Scene* SceneFlow::levelScene(int level) {
    return installed().levelScene ? installed().levelScene(level) : nullptr;
}

engine::Node* SceneFlow::wonScreen() {
    return installed().wonScreen ? installed().wonScreen() : nullptr;
}

engine::Node* SceneFlow::moreMovesOffer() {
    return installed().moreMovesOffer ? installed().moreMovesOffer() : nullptr;
}

engine::Node* SceneFlow::inLevelOffer(int kind) {
    return installed().inLevelOffer ? installed().inLevelOffer(kind) : nullptr;
}

void SceneFlow::sendPurchase(int code) {
    if (installed().sendPurchase) {
        installed().sendPurchase(code);
    }
}

bool SceneFlow::takeBoughtBooster(int booster) {
    return installed().takeBoughtBooster && installed().takeBoughtBooster(booster);
}

void SceneFlow::setMenuShowsExit(bool show) {
    if (installed().setMenuShowsExit) {
        installed().setMenuShowsExit(show);
    }
}
