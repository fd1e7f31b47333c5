#include "tools/bake/ParticleBaker.h"

#include "tools/bake/ArtNames.h"
#include "tools/bake/TextFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bake {

namespace {

// An emitter's settings in the particle file's terms; sizes, speeds and gravity are in the
// emitter's own units, before the scale the game gives it.
struct Emitter {
    std::string texture;
    int maxParticles = 50;
    double duration = 0.5;
    double emissionRate = 100;
    double lifespan = 1, lifespanVariance = 0;
    double angle = 90, angleVariance = 360;
    double speed = 100, speedVariance = 20;
    double gravityX = 0, gravityY = 0;
    double startSize = 20, startSizeVariance = 5, endSize = 0;
    const char* startColor = "1 1 1 1";
    const char* endColor = "1 1 1 0";
    double spinStart = 0, spinEnd = 0;
    double positionVarianceX = 0, positionVarianceY = 0;
    // "free" leaves the particles where they were born when the emitter moves: a trail.
    const char* positionType = "relative";
};

std::string real(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

std::string plist(const Emitter& e) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    auto entry = [&out](const std::string& key, const std::string& element) {
        out += "  <key>" + key + "</key>" + element + "\n";
    };
    auto number = [&entry](const std::string& key, double value) {
        entry(key, "<real>" + real(value) + "</real>");
    };
    auto text = [&entry](const std::string& key, const std::string& value) {
        entry(key, "<string>" + value + "</string>");
    };
    text("texture", e.texture);
    entry("maxParticles", "<integer>" + std::to_string(e.maxParticles) + "</integer>");
    number("duration", e.duration);
    number("emissionRate", e.emissionRate);
    number("lifespan", e.lifespan);
    number("lifespanVariance", e.lifespanVariance);
    number("angle", e.angle);
    number("angleVariance", e.angleVariance);
    number("speed", e.speed);
    number("speedVariance", e.speedVariance);
    number("gravityX", e.gravityX);
    number("gravityY", e.gravityY);
    number("startSize", e.startSize);
    number("startSizeVariance", e.startSizeVariance);
    number("endSize", e.endSize);
    text("startColor", e.startColor);
    text("endColor", e.endColor);
    number("spinStart", e.spinStart);
    number("spinEnd", e.spinEnd);
    number("positionVarianceX", e.positionVarianceX);
    number("positionVarianceY", e.positionVarianceY);
    text("positionType", e.positionType);
    entry("additive", "<false/>");
    out += "</dict>\n</plist>\n";
    return out;
}

// A removed piece: a short burst of golden stars. The game shows it at scale 0.3.
Emitter pieceSparkle() {
    Emitter e;
    e.texture = art::kEffeStar.name;
    e.maxParticles = 14;
    e.duration = 0.1;
    e.emissionRate = 140;
    e.lifespan = 0.45;
    e.lifespanVariance = 0.1;
    e.speed = 380;
    e.speedVariance = 120;
    e.gravityY = -600;
    e.startSize = 56;
    e.startSizeVariance = 16;
    e.endSize = 12;
    e.startColor = "1 0.95 0.65 1";
    e.endColor = "1 0.75 0.25 0";
    e.spinEnd = 240;
    e.positionVarianceX = 40;
    e.positionVarianceY = 40;
    return e;
}

// A block hit: crumbs thrown up that fall back under gravity. Shown at scale 0.3.
Emitter crumbs(const art::ArtImage& texture, double spin) {
    Emitter e;
    e.texture = texture.name;
    e.maxParticles = 12;
    e.duration = 0.08;
    e.emissionRate = 150;
    e.lifespan = 0.5;
    e.lifespanVariance = 0.15;
    e.angle = 90;
    e.angleVariance = 70;
    e.speed = 420;
    e.speedVariance = 140;
    e.gravityY = -1800;
    e.startSize = 44;
    e.startSizeVariance = 14;
    e.endSize = 24;
    e.startColor = "1 1 1 1";
    e.endColor = "1 1 1 0";
    e.spinEnd = spin;
    e.positionVarianceX = 60;
    e.positionVarianceY = 30;
    return e;
}

// The glitter that carries a removed piece to its goal or to the hero: a trail that outlasts the
// half-second flight, so it is still there when it arrives. Shown at scale 0.5.
Emitter glitter() {
    Emitter e;
    e.texture = art::kParticleGlow.name;
    e.maxParticles = 30;
    e.duration = 0.75;
    e.emissionRate = 60;
    e.lifespan = 0.3;
    e.lifespanVariance = 0.1;
    e.speed = 20;
    e.speedVariance = 15;
    e.startSize = 44;
    e.startSizeVariance = 10;
    e.endSize = 8;
    e.startColor = "1 0.93 0.55 1";
    e.endColor = "1 0.7 0.2 0";
    e.positionType = "free";
    return e;
}

} // namespace

bool bakeParticles(const std::string& root) {
    const std::vector<std::pair<std::string, Emitter>> files = {
        {"stars.plist", pieceSparkle()},
        {"lizi/tukuai_1.plist", crumbs(art::kParticleSoil, 90)},
        {"lizi/ice_1.plist", crumbs(art::kParticleIce, 360)},
        {"lizi/shanshanliang_1.plist", glitter()},
    };
    for (const auto& [file, emitter] : files) {
        if (!writeTextFile(root + "/" + file, plist(emitter))) {
            return false;
        }
    }
    return true;
}

} // namespace bake
