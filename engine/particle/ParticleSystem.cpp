/*
 * Emits particles, ages them and turns them into quads for the renderer. update() does the cheap
 * part: it emits, counts down lives and records the frame time, while catchUp() replays the
 * recorded times when the motion is needed. The two meet through step numbers: _stepTimes[i] is
 * the time of step _firstStep + i, and a particle's moved is the next step it owes. _firstStep
 * must therefore never pass the moved of a living particle, and it changes together with the list.
 */
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Float frame times summed in double land a hair off the exact multiple; this absorbs it.
constexpr double kTimeSlack = 1e-5;

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first because
// converting a float outside the byte's range is undefined.
std::uint8_t toByte(float unit) {
    float v = std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<std::uint8_t>(v);
}

// A bare texture name is also looked for beside the particle file ("lizi/x.plist" + "x.png").
std::string resolveTexture(const std::string& particleFile, const std::string& texture) {
    if (texture.empty() || FileUtils::getInstance().isFileExist(texture)) {
        return texture;
    }
    // "lizi/x.plist" yields the folder "lizi/". A texture name with its own slash is taken as a
    // full path and not tried here.
    std::size_t slash = particleFile.find_last_of('/');
    if (slash != std::string::npos && texture.find('/') == std::string::npos) {
        std::string beside = particleFile.substr(0, slash + 1) + texture;
        if (FileUtils::getInstance().isFileExist(beside)) {
            return beside;
        }
    }
    return texture;
}

} // namespace

ParticleSystem* ParticleSystem::create() {
    return createAutoreleased<ParticleSystem>();
}

// The object is handed to the autorelease pool only after a successful init, so a failed one can
// be deleted directly. A bad file still counts as success; null comes back only when the node's
// own init fails.
ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* system = new ParticleSystem();
    if (system->initWithFile(file)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    if (system->initWithConfig(config)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::init() {
    return initWithConfig(ParticleConfig());
}

bool ParticleSystem::initWithFile(const std::string& file) {
    // Effects start all through play (one per removed piece): each file is read and parsed once per
    // search-path setting. A file that failed is not kept, so it is tried (and stays quiet) again.
    static std::unordered_map<std::string, ParticleConfig> parsed;
    static std::uint64_t parsedGeneration = 0;
    const FileUtils& files = FileUtils::getInstance();
    // A new generation can make the same name lead to another file, and the cached configs also
    // hold resolved texture names, so everything is dropped.
    if (parsedGeneration != files.getGeneration()) {
        parsed.clear();
        parsedGeneration = files.getGeneration();
    }
    if (auto known = parsed.find(file); known != parsed.end()) {
        return initWithConfig(known->second);
    }
    std::string text;
    ParticleConfig config;
    std::string error;
    std::string warnings;
    bool ok = files.getContents(file, text);
    if (!ok) {
        error = file + ": missing or unreadable";
    } else {
        ok = ParticleConfig::parse(file, text, config, error, warnings);
    }
    if (!ok) {
        Log::warnOnce(file, "particle: " + error + "; nothing is emitted");
        config = ParticleConfig();
        config.maxParticles = 0;
        config.duration = 0;
        if (!initWithConfig(config)) {
            return false;
        }
        // Must follow initWithConfig, whose reset turns emission on. With no particles and no
        // emission the system is already finished.
        _active = false;
        return true;
    }
    if (!warnings.empty()) {
        Log::warnOnce(file, "particle: " + warnings);
    }
    // Resolved before caching, so later systems from the same file skip the lookup.
    config.texture = resolveTexture(file, config.texture);
    parsed.emplace(file, config);
    return initWithConfig(config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) {
        return false;
    }
    _config = config;
    resetSystem();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    // Never negative, since update() converts it to an unsigned size.
    _config.maxParticles = std::max(0, count);
    if (_particles.size() > static_cast<std::size_t>(_config.maxParticles)) {
        _particles.resize(static_cast<std::size_t>(_config.maxParticles));
    }
}

float ParticleSystem::getEmissionRate() const {
    return emissionRate();
}

// _steps and the random state carry on, so step numbers keep rising and a restarted effect draws
// new values.
void ParticleSystem::resetSystem() {
    _particles.clear();
    _stepTimes.clear();
    _firstStep = _steps;
    _elapsed = 0;
    _emitCounter = 0;
    _active = true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::random11() {
    // splitmix64: tiny, fast and good enough for sparks; its own state, so lrand48 is untouched.
    std::uint64_t z = (_random += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits, 0 to 2^53 - 1, are scaled to 0..2 and shifted down by 1: 0 gives -1 and
    // 2^52 gives 0.
    return static_cast<float>(static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

// Varied values are drawn once, at birth, and end values become rates per second. Later changes to
// speed, size, colour or spin settings thus reach only new particles, while gravity is read from
// the config at each step.
void ParticleSystem::emit(const Vec2& worldOrigin) {
    const ParticleConfig& c = _config;
    Particle p;
    p.origin = worldOrigin;
    p.position = Vec2(c.positionVariance.x * random11(), c.positionVariance.y * random11());
    float angle = (c.angle + c.angleVariance * random11()) * kDegreesToRadians;
    float speed = c.speed + c.speedVariance * random11();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // A life of zero would never be drawn; keep every particle for at least one short moment.
    p.life = std::max(0.001f, c.lifespan + c.lifespanVariance * random11());

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    float endSize = c.endSize < 0 ? p.size : c.endSize;
    // From size 20 to 0 over a 2 s life this is -10 per second.
    p.sizeDelta = (endSize - p.size) / p.life;

    p.rotation = c.spinStart;
    p.rotationDelta = (c.spinEnd - c.spinStart) / p.life;

    auto vary = [this](const ParticleColor& base, const ParticleColor& variance) {
        return ParticleColor{std::clamp(base.r + variance.r * random11(), 0.0f, 1.0f),
                             std::clamp(base.g + variance.g * random11(), 0.0f, 1.0f),
                             std::clamp(base.b + variance.b * random11(), 0.0f, 1.0f),
                             std::clamp(base.a + variance.a * random11(), 0.0f, 1.0f)};
    };
    p.color = vary(c.startColor, c.startColorVariance);
    ParticleColor end = vary(c.endColor, c.endColorVariance);
    p.colorDelta = ParticleColor{(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                                 (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
    // Owes nothing from before its birth. update() records the current frame's step after
    // emitting, so that step is the first one it will take.
    p.moved = _steps;
    _particles.push_back(p);
}

void ParticleSystem::catchUp() const {
    for (Particle& p : _particles) {
        for (std::uint64_t step = p.moved; step < _steps; ++step) {
            const float dt = _stepTimes[static_cast<std::size_t>(step - _firstStep)];
            // Velocity changes before position, so the result depends on how time is cut up. With
            // gravity -100 from rest, two steps of 0.1 s move -1 and -2, while one of 0.2 s moves
            // -4. That is why the frame times are kept singly instead of summed.
            p.velocity += _config.gravity * dt;
            p.position += p.velocity * dt;
            p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
            p.rotation += p.rotationDelta * dt;
            p.color.r += p.colorDelta.r * dt;
            p.color.g += p.colorDelta.g * dt;
            p.color.b += p.colorDelta.b * dt;
            p.color.a += p.colorDelta.a * dt;
        }
        p.moved = _steps;
    }
    // Nobody owes a step any more, so the list restarts empty at the current step.
    _stepTimes.clear();
    _firstStep = _steps;
}

void ParticleSystem::update(float dt) {
    if (_active) {
        std::size_t room = static_cast<std::size_t>(_config.maxParticles);
        float rate = emissionRate();
        if (rate > 0 && room > 0) {
            // Fractions carry over between frames: at 50 per second a 0.25 s frame adds 12.5, so
            // with room twelve leave and 0.5 waits.
            _emitCounter += static_cast<double>(dt) * rate;
            Vec2 worldOrigin;
            bool originKnown = false;
            while (_emitCounter + kTimeSlack >= 1.0 && _particles.size() < room) {
                if (!originKnown) {
                    worldOrigin = convertToWorldSpace(Vec2());
                    originKnown = true;
                }
                emit(worldOrigin);
                _emitCounter -= 1.0;
            }
            // While the pool is full the counter does not bank a backlog to release later.
            _emitCounter = std::clamp(_emitCounter, 0.0, 1.0);
        }
        _elapsed += dt;
        // Checked after emitting, so the frame that crosses the end still emits, and a duration of
        // 0 gets one update. A negative duration never ends here.
        if (_config.duration >= 0 && _elapsed + kTimeSlack >= _config.duration) {
            _active = false;
        }
    }

    std::uint64_t oldestOwed = _steps;
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.life -= dt;
        if (p.life <= kTimeSlack) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is aged too.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        oldestOwed = std::min(oldestOwed, p.moved);
        ++i;
    }
    // This frame's step is owed to the particles alive after it; the steps no living particle still
    // owes are forgotten.
    if (_particles.empty()) {
        _stepTimes.clear();
        _firstStep = ++_steps;
    } else {
        const std::uint64_t forgotten = oldestOwed - _firstStep;
        // Erasing from the front shifts what remains, so it waits until at least 64 steps and half
        // the list can go: with 100 held and 64 forgotten, 36 are moved.
        if (forgotten >= 64 && 2 * forgotten >= _stepTimes.size()) {
            _stepTimes.erase(_stepTimes.begin(), _stepTimes.begin() + static_cast<std::ptrdiff_t>(forgotten));
            _firstStep = oldestOwed;
        }
        _stepTimes.push_back(dt);
        ++_steps;
    }

    if (isFinished() && _autoRemoveOnFinish && getParent()) {
        // Removing cleans up this update; the pool keeps the node alive until the frame ends.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                          std::uint8_t displayedOpacity) {
    if (_particles.empty()) {
        return;
    }
    // Motion is brought up to date before the loop below reads it.
    catchUp();
    _vertices.clear();
    _indices.clear();
    _vertices.reserve(_particles.size() * 4);
    _indices.reserve(_particles.size() * 6);

    bool free = _config.positionType == ParticleConfig::PositionType::Free;
    // Takes world emission points into the emitter's present space. If an unscaled, unrotated
    // emitter went from x 100 to 130, the origin becomes -30; a particle at 5 has its centre at
    // -25, which is 105 in the world.
    AffineTransform worldToNode = free ? nodeToWorld.inverted() : AffineTransform::IDENTITY;
    float opacity = static_cast<float>(displayedOpacity) / 255.0f;
    const Color3B& tint = getColor();

    for (const Particle& p : _particles) {
        // A free particle stays at its emission point in the world: move it by however far the
        // emitter has gone since, measured in the emitter's own space.
        Vec2 centre = free ? worldToNode.apply(p.origin) + p.position : p.position;
        float half = p.size * 0.5f;
        float radians = p.rotation * kDegreesToRadians;
        // Half the size is folded into the sine and cosine, so the unit corners are turned and
        // scaled at once.
        float cs = std::cos(radians) * half;
        float sn = std::sin(radians) * half;
        // Corners (-1, 1), (1, 1), (1, -1), (-1, -1) turned clockwise by the rotation (y up).
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The tint runs 0 to 255 and the particle's colour 0 to 1, so the division brings the
        // product back to 0..1 for toByte, which also catches any overshoot of the colour steps.
        std::uint8_t r = toByte(p.color.r * tint.r / 255.0f);
        std::uint8_t g = toByte(p.color.g * tint.g / 255.0f);
        std::uint8_t b = toByte(p.color.b * tint.b / 255.0f);
        std::uint8_t a = toByte(p.color.a * opacity);
        int base = static_cast<int>(_vertices.size());
        for (int k = 0; k < 4; ++k) {
            float cx = corners[k][0];
            float cy = corners[k][1];
            // At 90 degrees cs is 0 and sn is half, so corner (-1, 1) lands at (half, half): top
            // left goes to top right, a clockwise turn.
            Vec2 local(centre.x + cx * cs + cy * sn, centre.y - cx * sn + cy * cs);
            Vec2 world = nodeToWorld.apply(local);
            _vertices.push_back(Vertex{world.x, world.y, r, g, b, a, uvs[k][0], uvs[k][1]});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The base shifts them to this
        // particle's four vertices, so the third particle starts at 8.
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        for (int q : quad) {
            _indices.push_back(base + q);
        }
    }

    // Looked up by name on each draw, so setTexture takes effect at the next one.
    Texture* texture = _config.texture.empty() ? nullptr : renderer.textureForFile(_config.texture);
    renderer.drawTriangles(texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()),
                           _config.additive ? BlendMode::Additive : BlendMode::Normal);
}

} // namespace engine
