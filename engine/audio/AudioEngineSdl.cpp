// The desktop's default audio backend: SDL_mixer.
#include "engine/audio/AudioEngine.h"

#include <memory>

#include "engine/audio/SdlMixerBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioEngine::makeDefaultBackend() {
    return std::make_unique<SdlMixerBackend>();
}

} // namespace engine
