#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

// A colour with components 0..1, as particle files write them ("r g b a").
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// How an emitter behaves, as a particle file describes it; every field has the file format's
// default. A "variance" widens a value to value ± variance, drawn uniformly per particle.
struct ParticleConfig {
    // The most particles a file may keep alive at once: far above any effect, and a bound on the
    // memory and time a hostile file can cost.
    static constexpr int MAX_PARTICLES = 10000;

    enum class PositionType {
        Free,     // particles stay where they were emitted when the emitter moves (a trail)
        Relative, // particles move with the emitter
    };

    std::string texture;     // asset name; "" draws plain squares
    int maxParticles = 50;   // alive at once, 0 to MAX_PARTICLES
    float duration = 0.5f;   // seconds of emission; < 0 emits until stopped
    float emissionRate = -1; // particles per second; < 0 means maxParticles / lifespan
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 360; // degrees, 0 to the right, 90 up
    float speed = 100, speedVariance = 20;
    Vec2 gravity;
    float startSize = 20, startSizeVariance = 5;
    float endSize = 0; // < 0 keeps the start size
    ParticleColor startColor{1, 1, 1, 1};
    ParticleColor startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 0};
    ParticleColor endColorVariance{0, 0, 0, 0};
    float spinStart = 0, spinEnd = 0; // degrees over the particle's life, positive clockwise
    Vec2 positionVariance;            // half-size of the emission area
    bool additive = false;
    PositionType positionType = PositionType::Free;

    // The rate emission runs at, resolving the automatic default.
    float effectiveEmissionRate() const;

    // Reads a particle file's text. A syntax error or a document that is not a plist dict refuses
    // the file (false). Unknown keys and values of the wrong type keep their defaults and are
    // listed in warnings (one line naming the file), with true returned.
    static bool parse(const std::string& file, const std::string& text, ParticleConfig& out,
                      std::string& error, std::string& warnings);
};

} // namespace engine
