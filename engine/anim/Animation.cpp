#include "engine/anim/Animation.h"

#include "engine/anim/AnimationCache.h"
#include "engine/anim/AnimationData.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Float frame times summed in double land a hair off the exact multiple; this absorbs it.
constexpr double kTimeSlack = 1e-5;

} // namespace

Animation* Animation::create(const std::string& name) {
    auto* animation = new Animation();
    if (animation->initWithName(name)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation::initWithName(const std::string& name) {
    _data = AnimationCache::getInstance().findShared(name);
    if (!_data) {
        Log::warnOnce("animation:" + name, "anim: no animation named \"" + name + "\" is registered");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    _animationName = name;
    for (const AnimationPart& part : _data->parts) {
        Sprite* sprite = Sprite::create();
        if (!sprite) {
            return false;
        }
        sprite->setName(part.name);
        addChild(sprite, part.z);
        _parts.push_back(sprite);
    }
    _shownFrames.assign(_parts.size(), std::string());
    _stillShown.assign(_parts.size(), StillSpan{});
    applyPose(0);
    return true;
}

void Animation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool Animation::hasMovement(int movementIndex) const {
    return _data && _data->findMovement(movementIndex) != nullptr;
}

void Animation::play(int movementIndex) {
    if (!_data) {
        return;
    }
    const AnimationMovement* movement = _data->findMovement(movementIndex);
    if (!movement) {
        Log::warnOnce("animation:" + _animationName + ":" + std::to_string(movementIndex),
                      "anim: " + _data->file + ": no movement " + std::to_string(movementIndex) + " in \"" +
                          _animationName + "\"");
        return;
    }
    _movement = movement;
    _currentIndex = movementIndex;
    _time = 0;
    _playing = true;
    ++_generation;
    applyPose(0);

    // A handler that plays again on Start gets its Start once this one returns, not nested in it.
    if (_reportingStart) {
        _startPending = true;
        return;
    }
    _reportingStart = true;
    do {
        _startPending = false;
        report(MovementEvent::Start);
    } while (_startPending);
    _reportingStart = false;
}

void Animation::stop() {
    _playing = false;
    ++_generation;
}

bool Animation::report(MovementEvent event) {
    if (!_handler) {
        return true;
    }
    std::uint64_t generation = _generation;
    // The handler may remove this node from its parent: keep it alive until the frame ends.
    retain();
    MovementHandler handler = _handler; // a handler that replaces itself stays valid while it runs
    handler(this, event, _movement->name);
    autorelease();
    return generation == _generation && _playing;
}

void Animation::update(float dt) {
    if (!_playing || !_movement) {
        return;
    }
    _time += dt;
    double duration = _movement->duration;

    if (_movement->loop) {
        if (duration <= 0) {
            // Round once per frame rather than forever within one.
            _time = 0;
            applyPose(0);
            report(MovementEvent::LoopComplete);
            return;
        }
        while (_time + kTimeSlack >= duration) {
            _time = std::max(0.0, _time - duration);
            if (!report(MovementEvent::LoopComplete)) {
                return;
            }
        }
        applyPose(_time);
        return;
    }

    if (_time + kTimeSlack >= duration) {
        _time = duration;
        _playing = false;
        applyPose(duration);
        report(MovementEvent::Complete);
        return;
    }
    applyPose(_time);
}

void Animation::applyPose(double t) {
    if (!_data) {
        return;
    }
    const auto time = static_cast<float>(t);
    // Every part holds still at this time: the loop below would leave them all as they are.
    if (_allStill && _stillMovement == _movement && time >= _allStillBegin && time < _allStillEnd) {
        return;
    }
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        // A part that holds still shows what it showed: nothing to sample or set (a piece between
        // two glints of its idle loop).
        StillSpan& shown = _stillShown[i];
        if (shown.key && shown.movement == _movement && time >= shown.begin && time < shown.end) {
            continue;
        }
        const AnimationPart& part = _data->parts[i];
        const AnimationTrack* track = nullptr;
        if (_movement) {
            for (const AnimationTrack& candidate : _movement->tracks) {
                if (static_cast<std::size_t>(candidate.part) == i) {
                    track = &candidate;
                    break;
                }
            }
        }
        StillSpan now{&part, _movement, -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::infinity()};
        if (track) {
            now.key = track->stillKeyAt(time, now.begin, now.end);
        }
        if (now.key && now.key == shown.key && now.movement == shown.movement) {
            shown = now;
            continue;
        }
        shown = now;
        AnimationPose pose = part.pose;
        std::string frame = part.frame;
        if (track) {
            track->sample(time, pose, frame);
        }
        Sprite* sprite = _parts[i];
        if (frame != _shownFrames[i]) {
            if (!frame.empty()) {
                sprite->setSpriteFrame(frame);
            }
            _shownFrames[i] = frame;
        }
        sprite->setVisible(!frame.empty());
        sprite->setPosition(pose.x, pose.y);
        sprite->setScale(pose.scaleX, pose.scaleY);
        sprite->setRotation(pose.rotation);
        float opacity = pose.opacity < 0 ? 0 : (pose.opacity > 255 ? 255 : pose.opacity);
        sprite->setOpacity(static_cast<std::uint8_t>(opacity + 0.5f));
    }
    // Where the parts' still spans overlap, the next poses need not look at the parts at all.
    _allStill = true;
    _stillMovement = _movement;
    _allStillBegin = -std::numeric_limits<float>::infinity();
    _allStillEnd = std::numeric_limits<float>::infinity();
    for (const StillSpan& shown : _stillShown) {
        _allStill = _allStill && shown.key && shown.movement == _movement;
        _allStillBegin = std::max(_allStillBegin, shown.begin);
        _allStillEnd = std::min(_allStillEnd, shown.end);
    }
}

} // namespace engine
