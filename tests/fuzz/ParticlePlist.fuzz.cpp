// The particle file reader: any bytes as a particle .plist, parsed and then emitted for a second of
// frames, as an effect on the board would be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/particle/ParticleConfig.h"
#include "engine/particle/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    std::string warnings;
    if (!engine::ParticleConfig::parse("lizi/fuzz.plist", text, config, error, warnings)) {
        return 0;
    }
    if (engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config)) {
        for (int frame = 0; frame < 60; ++frame) {
            system->update(1.0f / 60.0f);
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
