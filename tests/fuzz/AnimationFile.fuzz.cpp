// The animation description reader: any bytes as an animation file, parsed and then sampled.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::AnimationData animation;
    std::string error;
    if (!engine::AnimationData::parse("fuzz.ExportJson", text, animation, error)) {
        return 0;
    }
    // Sample every track at its start, in between and past its end, as a playing animation does.
    engine::AnimationPose pose;
    std::string frame;
    for (const engine::AnimationMovement& movement : animation.movements) {
        animation.findMovement(movement.index);
        for (const engine::AnimationTrack& track : movement.tracks) {
            for (const float t : {0.0f, movement.duration / 2, movement.duration + 1.0f}) {
                track.sample(t, pose, frame);
            }
        }
    }
    return 0;
}
