// The web platform's default audio backend: the browser's Web Audio.
#include "engine/audio/AudioEngine.h"

#include <memory>

#include "engine/platform/web/WebAudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioEngine::makeDefaultBackend() {
    return std::make_unique<WebAudioBackend>();
}

} // namespace engine
