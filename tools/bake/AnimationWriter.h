#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bake {

// One keyframe of a part: a field left empty keeps the value of the key before it.
struct AnimKey {
    double t = 0;
    std::optional<std::string> frame;
    std::optional<double> x, y, scaleX, scaleY, rotation, opacity;

    AnimKey& at(double seconds) {
        t = seconds;
        return *this;
    }
    AnimKey& show(const std::string& f) {
        frame = f;
        return *this;
    }
    AnimKey& pos(double px, double py) {
        x = px;
        y = py;
        return *this;
    }
    AnimKey& scale(double s) {
        scaleX = s;
        scaleY = s;
        return *this;
    }
    AnimKey& scale(double sx, double sy) {
        scaleX = sx;
        scaleY = sy;
        return *this;
    }
    AnimKey& turn(double degrees) {
        rotation = degrees;
        return *this;
    }
    AnimKey& alpha(double a) {
        opacity = a;
        return *this;
    }
};

// Starts a key at time t (for chaining: key(0.2).scale(1.1)).
inline AnimKey key(double t) {
    return AnimKey{}.at(t);
}

struct AnimTrack {
    std::string part;
    std::vector<AnimKey> keys;
};

struct AnimMovement {
    int index = 0;
    std::string name;
    double duration = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;

    // The track of that part, created on first use.
    AnimTrack& track(const std::string& part);
};

struct AnimPart {
    std::string name;
    int z = 0;
};

// A frame-and-transform animation as the engine's description file holds it.
struct AnimDescription {
    std::string name;
    std::vector<AnimPart> parts;
    std::vector<AnimMovement> movements;
};

// Writes the description as JSON at path. Every movement is made to state every part fully at
// its start (frame, place, scale, turn, opacity), a part it leaves out being hidden, so that no
// movement inherits what the one before it left behind. False after printing what failed: a
// movement whose keys do not rise in time or whose last key misses its duration is refused.
bool writeAnimation(const std::string& path, AnimDescription description);

} // namespace bake
