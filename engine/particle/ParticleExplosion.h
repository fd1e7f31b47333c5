#pragma once

#include "engine/particle/ParticleSystem.h"

namespace engine {

// A ready-made burst: every particle leaves the centre within the first 0.1 s, in all directions,
// and fades out. It removes itself when its last particle dies, so it can be placed and forgotten.
// Defaults: 100 particles of size 15 ± 5 (keeping their size), life 1 s, speed 120 ± 40, no
// gravity, warm white fading to clear, additive blending, plain squares until setTexture.
class ParticleExplosion : public ParticleSystem {
public:
    static ParticleExplosion* create();
    bool init() override;

protected:
    // The whole count spread over the emission time, whatever setTotalParticles made it.
    float emissionRate() const override;
};

} // namespace engine
