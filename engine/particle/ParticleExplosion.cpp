/*
 * Sets up a one-shot burst in code and hands it to the base system, which does the emitting,
 * ageing and drawing. The rate override spreads the count over the emission time: 100 particles in
 * 0.1 s is 1000 per second.
 */
#include "engine/particle/ParticleExplosion.h"

namespace engine {

ParticleExplosion* ParticleExplosion::create() {
    return createAutoreleased<ParticleExplosion>();
}

bool ParticleExplosion::init() {
    ParticleConfig config;
    config.maxParticles = 100;
    config.duration = 0.1f;
    config.lifespan = 1.0f;
    config.lifespanVariance = 0.0f;
    config.angle = 90.0f;
    config.angleVariance = 360.0f;
    config.speed = 120.0f;
    config.speedVariance = 40.0f;
    config.startSize = 15.0f;
    config.startSizeVariance = 5.0f;
    // Negative, so the burst fades by colour alone.
    config.endSize = -1.0f;
    config.startColor = ParticleColor{1.0f, 0.95f, 0.8f, 1.0f};
    config.endColor = ParticleColor{1.0f, 0.7f, 0.3f, 0.0f};
    config.additive = true;
    if (!initWithConfig(config)) {
        return false;
    }
    setAutoRemoveOnFinish(true);
    return true;
}

float ParticleExplosion::emissionRate() const {
    // A rate set explicitly wins, zero included.
    if (_config.emissionRate >= 0) {
        return _config.emissionRate;
    }
    float duration = _config.duration;
    // A burst with no duration leaves all at once, on the first update.
    return duration > 0 ? static_cast<float>(_config.maxParticles) / duration : 1e9f;
}

} // namespace engine
