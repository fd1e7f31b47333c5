#pragma once

#include <string>
#include <vector>

namespace engine {

// The transform of one part at one moment, relative to the animation's origin.
struct AnimationPose {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0; // degrees, positive clockwise
    float opacity = 255;

    // Linear blend: f = 0 gives a, f = 1 gives b.
    static AnimationPose lerp(const AnimationPose& a, const AnimationPose& b, float f);
};

// Keys are stored resolved: a field the file left out holds the previous key's value (the first
// key's missing fields hold the part's rest pose), so sampling needs no look-back.
struct AnimationKey {
    float t = 0;
    std::string frame; // "" only while no key of the track has named a frame yet
    AnimationPose pose;
};

struct AnimationTrack {
    int part = 0;                   // index into AnimationData::parts
    std::vector<AnimationKey> keys; // at least one, t non-decreasing

    // The pose and frame at time t (clamped to the first and last keys). frame is the frame of
    // the last key at or before t, possibly "".
    void sample(float t, AnimationPose& pose, std::string& frame) const;
    // When the pose and frame stay the same all through the span between keys that holds t (before
    // the first key, after the last, or between two keys of one pose), the key whose pose and frame
    // they are, the same key for every t of that span; null while the part moves. The span runs
    // from spanBegin (inclusive) to spanEnd (exclusive), either one infinite past the last key.
    const AnimationKey* stillKeyAt(float t, float& spanBegin, float& spanEnd) const;
};

struct AnimationMovement {
    int index = 0;
    std::string name;
    float duration = 0; // seconds, >= 0
    bool loop = false;
    std::vector<AnimationTrack> tracks; // at most one per part
};

struct AnimationPart {
    std::string name;
    int z = 0;
    // The rest pose: shown before the first movement plays and while a movement does not animate
    // this part. A part with no frame is hidden at rest.
    std::string frame;
    AnimationPose pose;
};

// An animation description file parsed into plain data.
struct AnimationData {
    std::string file; // the asset name it was read from
    std::string name; // the file's "name", else the file name without folder and extension
    std::vector<AnimationPart> parts;
    std::vector<AnimationMovement> movements; // sorted by index, indices unique

    // Null when no movement has this index.
    const AnimationMovement* findMovement(int index) const;

    // Parses the text of file; on failure returns false with one line naming the file and the
    // place (a byte offset for a syntax error, a field path such as movements[1].tracks[0].keys[2].t).
    static bool parse(const std::string& file, const std::string& text, AnimationData& out,
                      std::string& error);
    // Reads the asset through FileUtils, then parses it.
    static bool load(const std::string& file, AnimationData& out, std::string& error);
};

} // namespace engine
