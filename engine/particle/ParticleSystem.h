#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/particle/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// An emitter of short-lived textured quads, configured from a particle file or in code. Particles
// are emitted at the node's origin (± the position variance) and drawn through its transform, so
// the node's scale, rotation and opacity apply to them. Randomness comes from the system's own
// generator (a fixed seed unless setRandomSeed is called), so effects are the same on every run
// and the game's srand48 / lrand48 sequence is left alone. Time advances with the per-frame
// update, which starts when the node enters the running scene. Every frame counts down each
// particle's life; its motion (speed, place, size, spin, colour) is worked out, step by step with
// the same frame times, only when it is drawn or asked for: headless, nothing draws it.
class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position; // node space, from the emission origin
        Vec2 velocity;
        Vec2 origin;    // world position of the emitter when this particle left it (free particles)
        float life = 0; // seconds left
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        ParticleColor color, colorDelta;
        std::uint64_t moved = 0; // the system's steps applied to its motion
    };

    // The particle file format's defaults, plain squares.
    static ParticleSystem* create();
    // From a particle file. A missing or broken file is reported once and gives an empty system
    // that emits nothing and is finished at once, so auto-removal still cleans it up.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithConfig(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return _config; }

    void setTexture(const std::string& file) { _config.texture = file; }
    const std::string& getTexture() const { return _config.texture; }
    // Particles alive at once; fewer than are alive drops the excess at once.
    void setTotalParticles(int count);
    int getTotalParticles() const { return _config.maxParticles; }
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    // < 0 restores the automatic rate.
    void setEmissionRate(float perSecond) { _config.emissionRate = perSecond; }
    float getEmissionRate() const;
    void setLife(float seconds) { _config.lifespan = seconds; }
    float getLife() const { return _config.lifespan; }
    void setLifeVar(float seconds) { _config.lifespanVariance = seconds; }
    void setAngle(float degrees) { _config.angle = degrees; }
    void setAngleVar(float degrees) { _config.angleVariance = degrees; }
    void setSpeed(float speed) { _config.speed = speed; }
    float getSpeed() const { return _config.speed; }
    void setSpeedVar(float variance) { _config.speedVariance = variance; }
    float getSpeedVar() const { return _config.speedVariance; }
    void setGravity(const Vec2& gravity) {
        catchUp(); // the steps so far move with the gravity they had
        _config.gravity = gravity;
    }
    const Vec2& getGravity() const { return _config.gravity; }
    void setStartSize(float size) { _config.startSize = size; }
    float getStartSize() const { return _config.startSize; }
    void setStartSizeVar(float variance) { _config.startSizeVariance = variance; }
    void setEndSize(float size) { _config.endSize = size; }
    void setStartColor(const ParticleColor& color) { _config.startColor = color; }
    void setEndColor(const ParticleColor& color) { _config.endColor = color; }
    void setStartSpin(float degrees) { _config.spinStart = degrees; }
    void setEndSpin(float degrees) { _config.spinEnd = degrees; }
    void setPosVar(const Vec2& halfSize) { _config.positionVariance = halfSize; }
    void setPositionType(ParticleConfig::PositionType type) { _config.positionType = type; }
    void setBlendAdditive(bool additive) { _config.additive = additive; }
    bool isBlendAdditive() const { return _config.additive; }

    // Once emission has ended and the last particle has died, the system removes itself from its
    // parent (with cleanup) during its update.
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setRandomSeed(std::uint64_t seed) { _random = seed; }

    // Ends emission now; living particles run out their lives.
    void stopSystem() { _active = false; }
    // Drops every particle and starts emitting again from the beginning.
    void resetSystem();
    // Still emitting.
    bool isActive() const { return _active; }
    bool isFinished() const { return !_active && _particles.empty(); }
    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const {
        catchUp();
        return _particles;
    }

    void onEnter() override;
    void update(float dt) override;
    // All particles in one drawTriangles call.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

protected:
    // Particles per second while emitting.
    virtual float emissionRate() const { return _config.effectiveEmissionRate(); }
    void emit(const Vec2& worldOrigin);
    // -1 .. 1, from the system's own generator.
    float random11();
    // Applies to every particle the steps of its motion not yet applied.
    void catchUp() const;

    ParticleConfig _config;
    mutable std::vector<Particle> _particles;
    // The frame times of the steps from _firstStep to _steps, for the motion still owed.
    mutable std::vector<float> _stepTimes;
    mutable std::uint64_t _firstStep = 0;
    std::uint64_t _steps = 0;
    double _elapsed = 0; // seconds of emission so far
    double _emitCounter = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    std::uint64_t _random = 0x5eed0c0ffee1234ULL;
    std::vector<Vertex> _vertices; // reused between frames
    std::vector<int> _indices;
};

} // namespace engine
