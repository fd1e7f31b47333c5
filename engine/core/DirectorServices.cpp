/*
 * Forwards calls from the node tree, the renderer and the audio clock to the director's scheduler,
 * action manager, event dispatcher and fitting. One stateless instance is installed under three
 * interfaces, and each call looks the director up again, so no pointer to its parts is kept here.
 * The order matters at start-up: install() must have run before a node or the renderer asks for a
 * service, while the director itself may still be unmade.
 */
#include "engine/core/DirectorServices.h"

#include <utility>

#include "engine/action/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// The director is made on first use, as before: nothing here runs before someone asks.
Director& director() {
    // The first call from any method below builds the director, with its scheduler, action manager
    // and event dispatcher.
    return *Director::getInstance();
}
} // namespace

bool DirectorServices::install() {
    // Never destroyed: nodes released during static destruction still find their scheduler.
    static DirectorServices* services = new DirectorServices();
    // The same object goes in three times, each time converted to a different base, so all three
    // interfaces answer from one director. Nothing here calls director(), so installing during
    // static initialisation does not build it.
    NodeServices::install(services);
    ScreenFitting::install(services);
    FrameClock::install(services);
    // The value exists so that a namespace-scope constant can be initialised from this call, which
    // makes it run before main().
    return true;
}

void DirectorServices::scheduleOnce(std::function<void(float)> callback, Node* target, float delay,
                                    const std::string& key) {
    // The callback arrived by value, so moving it on spares a second copy of whatever it captured.
    director().getScheduler()->scheduleOnce(std::move(callback), target, delay, key);
}

void DirectorServices::schedule(std::function<void(float)> callback, Node* target, float interval,
                                const std::string& key) {
    director().getScheduler()->schedule(std::move(callback), target, interval, key);
}

void DirectorServices::unschedule(const std::string& key, const Node* target) {
    director().getScheduler()->unschedule(key, target);
}

bool DirectorServices::isScheduled(const std::string& key, const Node* target) const {
    return director().getScheduler()->isScheduled(key, target);
}

void DirectorServices::unscheduleAllForTarget(const Node* target) {
    director().getScheduler()->unscheduleAllForTarget(target);
}

void DirectorServices::scheduleUpdate(Node* target) {
    director().getScheduler()->scheduleUpdate(target);
}

void DirectorServices::unscheduleUpdate(const Node* target) {
    director().getScheduler()->unscheduleUpdate(target);
}

// Reaches further than timers: EventDispatcher::isActive asks the scheduler's isTargetPaused
// before it calls a node's touch or key handler. Actions are paused apart, through pauseActions.
void DirectorServices::pauseTimers(const Node* target) {
    director().getScheduler()->pauseTarget(target);
}

void DirectorServices::resumeTimers(const Node* target) {
    director().getScheduler()->resumeTarget(target);
}

bool DirectorServices::areTimersPaused(const Node* target) const {
    return director().getScheduler()->isTargetPaused(target);
}

void DirectorServices::addAction(Action* action, Node* target, bool paused) {
    director().getActionManager()->addAction(action, target, paused);
}

void DirectorServices::removeAction(Action* action) {
    director().getActionManager()->removeAction(action);
}

void DirectorServices::removeActionByTag(int tag, Node* target) {
    director().getActionManager()->removeActionByTag(tag, target);
}

void DirectorServices::removeAllActionsFromTarget(Node* target) {
    director().getActionManager()->removeAllActionsFromTarget(target);
}

Action* DirectorServices::getActionByTag(int tag, const Node* target) const {
    return director().getActionManager()->getActionByTag(tag, target);
}

std::size_t DirectorServices::getNumberOfRunningActionsInTarget(const Node* target) const {
    return director().getActionManager()->getNumberOfRunningActionsInTarget(target);
}

void DirectorServices::pauseActions(Node* target) {
    director().getActionManager()->pauseTarget(target);
}

void DirectorServices::resumeActions(Node* target) {
    director().getActionManager()->resumeTarget(target);
}

void DirectorServices::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void DirectorServices::removeEventListener(EventListener* listener) {
    director().getEventDispatcher()->removeEventListener(listener);
}

void DirectorServices::removeEventListenersForTarget(const Node* node) {
    director().getEventDispatcher()->removeEventListenersForTarget(node);
}

Size DirectorServices::getWinSize() const {
    return director().getWinSize();
}

Size DirectorServices::getFrameSize() const {
    return director().getFrameSize();
}

float DirectorServices::getFitScale() const {
    return director().getFitScale();
}

// In pixels, from the window's left and bottom edges. A 540 x 960 design in a 1080 x 2400 window
// has scale min(2, 2.5) = 2, so the offset is (0, (2400 - 1920) / 2) = (0, 240).
Vec2 DirectorServices::getLetterboxOffset() const {
    return director().getLetterboxOffset();
}

// The count rises in Director::finishFrame, so code running inside the first frame still reads 0;
// Director::reset sets it back to 0.
std::uint64_t DirectorServices::getTotalFrames() const {
    return director().getTotalFrames();
}

// Without a node the timer is filed under a null target, so its key is what tells it from the
// others there.
void DirectorServices::scheduleOnce(std::function<void(float)> callback, float delay,
                                    const std::string& key) {
    director().getScheduler()->scheduleOnce(std::move(callback), nullptr, delay, key);
}

void DirectorServices::unschedule(const std::string& key) {
    // Must pass the same null target as the overload above, or the key would not match the timer
    // it made.
    director().getScheduler()->unschedule(key, nullptr);
}

} // namespace engine
