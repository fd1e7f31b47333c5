#pragma once

#include "engine/audio/FrameClock.h"
#include "engine/render/ScreenFitting.h"
#include "engine/scene/NodeServices.h"

namespace engine {

// What the director lends the folders below it: the node tree's timers, actions and listeners, the
// screen fitting that the renderer and the nodes read, and the audio's frame clock. Each call goes
// to the director's scheduler, action manager, event dispatcher or fitting, as if made on them.
class DirectorServices final : public NodeServices, public ScreenFitting, public FrameClock {
public:
    // Installs the one instance everywhere (the director does before main()); returns true.
    static bool install();

    void scheduleOnce(std::function<void(float)> callback, Node* target, float delay,
                      const std::string& key) override;
    void schedule(std::function<void(float)> callback, Node* target, float interval,
                  const std::string& key) override;
    void unschedule(const std::string& key, const Node* target) override;
    bool isScheduled(const std::string& key, const Node* target) const override;
    void unscheduleAllForTarget(const Node* target) override;
    void scheduleUpdate(Node* target) override;
    void unscheduleUpdate(const Node* target) override;
    void pauseTimers(const Node* target) override;
    void resumeTimers(const Node* target) override;
    bool areTimersPaused(const Node* target) const override;

    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    Action* getActionByTag(int tag, const Node* target) const override;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    void pauseActions(Node* target) override;
    void resumeActions(Node* target) override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) override;
    void removeEventListener(EventListener* listener) override;
    void removeEventListenersForTarget(const Node* node) override;

    Size getWinSize() const override;
    Size getFrameSize() const override;
    float getFitScale() const override;
    Vec2 getLetterboxOffset() const override;

    std::uint64_t getTotalFrames() const override;
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) override;
    void unschedule(const std::string& key) override;

private:
    DirectorServices() = default;
};

} // namespace engine
