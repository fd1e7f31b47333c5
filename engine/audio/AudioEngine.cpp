#include "engine/audio/AudioEngine.h"

namespace engine {

AudioEngine& AudioEngine::getInstance() {
    // Never destroyed: effects may still be asked for while other singletons shut down.
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = std::move(backend);
}

AudioBackend& AudioEngine::getBackend() {
    if (!_backend) {
        _backend = makeDefaultBackend();
    }
    return *_backend;
}

} // namespace engine
