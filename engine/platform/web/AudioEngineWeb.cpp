// The engine's AudioEngine on the web platform: its default backend is the browser's Web Audio.
#include "engine/audio/AudioEngine.h"

#include "engine/platform/web/WebAudioBackend.h"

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
        _backend = std::make_unique<WebAudioBackend>();
    }
    return *_backend;
}

} // namespace engine
