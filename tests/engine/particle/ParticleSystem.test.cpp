/*
 * Runs particle systems through the director's main loop and checks emission, ageing, removal,
 * file loading and drawing. A system is made in code or from a plist in a temporary folder, added
 * to the running scene and stepped; its state is then read from its particles or from the draws a
 * recording renderer keeps. Log messages collect in the fixture, where tests count them, since a
 * particle file is complained about once.
 */
#include "engine/particle/ParticleSystem.h"

#include "tests/engine/support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/scene/Scene.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

// Keeps what the system hands to the renderer.
class RecordingRenderer : public engine::Renderer {
public:
    struct Draw {
        engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        int indexCount;
        engine::BlendMode blend;
    };
    void beginFrame(const engine::Color4B&) override {}
    void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount, const int*,
                       int indexCount, engine::BlendMode blend) override {
        draws.push_back(
            Draw{texture, std::vector<engine::Vertex>(vertices, vertices + vertexCount), indexCount, blend});
    }
    void endFrame() override {}
    // No texture object is given out; which image a system wanted is read from textures, not from
    // its draw.
    engine::Texture* textureForFile(const std::string& file) override {
        textures.push_back(file);
        return nullptr;
    }
    std::vector<Draw> draws;
    std::vector<std::string> textures;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // Order matters: the director is emptied first, the once-only log memory is cleared so that a
    // file name used before is reported again, and the sink is in place before the scene runs. The
    // step at the end makes the new scene the running one.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        folder.searchOnlyHere();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    // The sink captures this fixture, so it has to be removed before the fixture is destroyed; it
    // stays until the director has let go of the scene.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Log::setSink(nullptr);
    }

    void write(const std::string& name, const std::string& text) { folder.write(name, text); }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Frames until the system leaves its parent, or -1 within limit.
    int framesUntilRemoved(ParticleSystem* system, int limit) {
        system->retain(); // removal would free it at the end of the frame
        // Frames are counted from 1, so 1 means gone in the first frame stepped here. A system
        // still attached after limit frames leaves -1, which no caller takes as a pass.
        int frames = -1;
        for (int i = 1; i <= limit && frames < 0; ++i) {
            step(1);
            if (system->getParent() == nullptr) {
                frames = i;
            }
        }
        system->release();
        return frames;
    }

    enginetest::TempAssetFolder folder{"particle-test"};
    std::vector<std::string> messages;
    engine::Scene* scene = nullptr;
};

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfOnlyWhenAsked) {
    // The won screen's burst: 15 particles over 0.1 s, each living 0.1 s.
    auto burst = [] {
        engine::ParticleExplosion* e = engine::ParticleExplosion::create();
        e->setTexture("effe/fenxing.png");
        e->setTotalParticles(15);
        e->setStartSize(25);
        e->setGravity(Vec2(0, -100));
        e->setLife(0.1f);
        e->setSpeed(100);
        e->setSpeedVar(5);
        return e;
    };
    engine::ParticleExplosion* removed = burst();
    scene->addChild(removed);
    // Emission ends with frame 6. A particle ages in the update that emits it, so the first two
    // have lived their 0.1 s (6 updates) by the end of frame 6, and the last ones, emitted in
    // frame 6, in frame 11, when the system goes.
    step(6);
    EXPECT_FALSE(removed->isActive());
    // 15 particles over 6 frames are 2.5 a frame, so frame 1 emits 2 whole ones. Those two are
    // dead by now, and 15 - 2 leaves 13; 5 more frames reach frame 11.
    EXPECT_EQ(removed->getParticleCount(), 13u);
    EXPECT_EQ(framesUntilRemoved(removed, 60), 5);

    engine::ParticleExplosion* kept = burst();
    kept->setAutoRemoveOnFinish(false);
    scene->addChild(kept);
    step(60);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_EQ(kept->getParent(), scene);

    // Emitting for ever never finishes until stopped.
    ParticleSystem* endless = ParticleSystem::create();
    endless->setDuration(-1);
    endless->setAutoRemoveOnFinish(true);
    scene->addChild(endless);
    step(600);
    EXPECT_EQ(endless->getParent(), scene);
    endless->stopSystem();
    EXPECT_GT(framesUntilRemoved(endless, 120), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParticleSystemTest, MissingOrBrokenFileGivesOneMessageAndAnEmptySystemThatCleansUp) {
    // The closing plist tag is left out, so this file exists but cannot be parsed, while
    // missing.plist is never written.
    write("lizi/broken.plist", "<plist><dict><key>speed</key><real>3</real></dict>");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lizi/missing.plist", "missing"},
        {"lizi/broken.plist", "syntax error at offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        messages.clear();
        ParticleSystem* first = ParticleSystem::create(c.first);
        ParticleSystem* second = ParticleSystem::create(c.first);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.first), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.second), std::string::npos) << messages[0];
        // With room for 0 particles the system counts as finished from the start, so with auto
        // removal on it leaves in the first frame after it is added.
        EXPECT_TRUE(first->isFinished());
        EXPECT_EQ(first->getTotalParticles(), 0);
        first->setAutoRemoveOnFinish(true);
        scene->addChild(first);
        EXPECT_EQ(framesUntilRemoved(first, 5), 1);
    }
}

TEST_F(ParticleSystemTest, ParticleFileKeysAreApplied) {
    write("lizi/spark.png", "not needed by these checks");
    write("lizi/spark.plist", plist(R"(
  <key>texture</key><string>spark.png</string>
  <key>maxParticles</key><integer>7</integer>
  <key>duration</key><real>-1</real>
  <key>emissionRate</key><real>120</real>
  <key>lifespan</key><real>0.5</real>
  <key>lifespanVariance</key><real>0</real>
  <key>angle</key><real>0</real>
  <key>angleVariance</key><real>0</real>
  <key>speed</key><integer>60</integer>
  <key>speedVariance</key><real>0</real>
  <key>gravityX</key><real>0</real>
  <key>gravityY</key><real>-120</real>
  <key>startSize</key><real>10</real>
  <key>startSizeVariance</key><real>0</real>
  <key>endSize</key><real>30</real>
  <key>startColor</key><string>1 0.5 0 1</string>
  <key>endColor</key><string>0 0.5 1 0</string>
  <key>spinStart</key><real>0</real>
  <key>spinEnd</key><real>90</real>
  <key>positionVarianceX</key><real>0</real>
  <key>positionVarianceY</key><real>0</real>
  <key>positionType</key><string>relative</string>
  <key>additive</key><true/>
)"));
    ParticleSystem* system = ParticleSystem::create("lizi/spark.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.texture, "lizi/spark.png"); // found beside the particle file
    EXPECT_EQ(c.maxParticles, 7);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Relative);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.b, 1.0f);

    system->setPosition(100, 200);
    scene->addChild(system);
    // The cap is met in frame 4 (2, 4, 6, 7). 20 frames are 0.333 s, within the 0.5 s life, so no
    // particle has died and been replaced.
    step(20); // 2 particles a frame, capped at 7 alive
    ASSERT_EQ(system->getParticleCount(), 7u);
    // The oldest left in the first update and has aged in all 20.
    const ParticleSystem::Particle* oldest = &system->getParticles()[0];
    // life counts down from 0.5, so with no variance the least life left marks the oldest
    // particle, wherever it is stored.
    for (const auto& p : system->getParticles()) {
        if (p.life < oldest->life) {
            oldest = &p;
        }
    }
    // An age of 0.333 s gives x 20, size 23.33, rotation 60 and red 0.333. For y the formula gives
    // -6.67, but adding gravity frame by frame can land 0.33 off that, hence the tolerance of 0.5.
    // The emitter stands at (100, 200), yet positions start from 0, as they are relative to it.
    float age = 0.5f - oldest->life;
    EXPECT_NEAR(age, 20 * kFrame, 1e-4f);
    EXPECT_NEAR(oldest->position.x, 60 * age, 0.01f);       // speed 60 at angle 0
    EXPECT_NEAR(oldest->position.y, -60 * age * age, 0.5f); // gravity -120, stepped per frame
    EXPECT_NEAR(oldest->size, 10 + 40 * age, 0.01f);        // 10 to 30 over 0.5 s
    EXPECT_NEAR(oldest->rotation, 180 * age, 0.01f);
    EXPECT_NEAR(oldest->color.r, 1 - 2 * age, 1e-3f);

    RecordingRenderer renderer;
    scene->visit(renderer, engine::AffineTransform::IDENTITY, 255);
    ASSERT_EQ(renderer.draws.size(), 1u); // every particle in one call
    EXPECT_EQ(renderer.draws[0].vertices.size(), 7u * 4u);
    EXPECT_EQ(renderer.draws[0].indexCount, 7 * 6);
    EXPECT_EQ(renderer.draws[0].blend, engine::BlendMode::Additive);
    EXPECT_EQ(renderer.textures, std::vector<std::string>{"lizi/spark.png"});
}

TEST_F(ParticleSystemTest, BadValuesKeepDefaultsWithOneMessageNamingTheKeys) {
    // Three entries to be refused: a word where a number belongs, a colour with two parts instead
    // of four, and an unknown key. lifespan is good and must still be applied.
    write("lizi/odd.plist", plist(R"(
  <key>speed</key><string>fast</string>
  <key>startColor</key><string>1 1</string>
  <key>wobble</key><real>2</real>
  <key>lifespan</key><real>2</real>
)"));
    ParticleSystem* system = ParticleSystem::create("lizi/odd.plist");
    ParticleSystem::create("lizi/odd.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    for (const char* word : {"lizi/odd.plist", "speed", "startColor", "wobble"}) {
        EXPECT_NE(messages[0].find(word), std::string::npos) << word << " in " << messages[0];
    }
    EXPECT_EQ(messages[0].find("lifespan"), std::string::npos) << messages[0];
    EXPECT_FLOAT_EQ(system->getSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(system->getConfig().startColor.g, 1.0f);
    EXPECT_FLOAT_EQ(system->getLife(), 2.0f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    ParticleSystem* system = ParticleSystem::create();
    system->setSpeed(0);
    system->setSpeedVar(0);
    system->setStartSizeVar(0);
    system->setTotalParticles(1);
    // 1000 a second is more than 16 in the first frame, so the single slot is filled at once.
    system->setEmissionRate(1000);
    system->setPosition(50, 50);
    scene->addChild(system);
    step(1);
    ASSERT_EQ(system->getParticleCount(), 1u);
    system->setPosition(250, 50);
    RecordingRenderer renderer;
    scene->visit(renderer, engine::AffineTransform::IDENTITY, 255);
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& v = renderer.draws[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Vertices 0 and 2 are opposite corners, so their mean is the centre of the square whatever
    // its size. A particle that followed its emitter would now be centred on x 250.
    EXPECT_NEAR((v[0].x + v[2].x) / 2, 50.0f, 1e-3f);
    EXPECT_NEAR((v[0].y + v[2].y) / 2, 50.0f, 1e-3f);
    EXPECT_EQ(renderer.draws[0].texture, nullptr); // no texture: plain squares
    EXPECT_EQ(renderer.draws[0].blend, engine::BlendMode::Normal);
}

TEST_F(ParticleSystemTest, RandomnessIsOwnAndRepeatable) {
    auto positions = [this](std::uint64_t seed) {
        ParticleSystem* system = ParticleSystem::create();
        // The seed is set before the first step, because particles emitted earlier would not have
        // used it. Positions are copied out before removal, which may free the system.
        system->setRandomSeed(seed);
        scene->addChild(system);
        step(10);
        std::vector<float> out;
        for (const auto& p : system->getParticles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        system->removeFromParent();
        return out;
    };
    // The expected value is the first draw after srand48(7). The seed is then set again and the
    // particles run before the next draw, so a single lrand48 call by the system would shift the
    // sequence and fail the comparison.
    srand48(7);
    long expected = lrand48();
    srand48(7);
    std::vector<float> a = positions(1);
    EXPECT_EQ(lrand48(), expected); // the game's sequence is untouched
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(positions(1), a);
    EXPECT_NE(positions(2), a);
}

TEST_F(ParticleSystemTest, MotionIsTheSameWhetherLookedAtEveryFrameOrOnlyAtTheEnd) {
    // The motion is worked out only when asked for: one system looked at on every frame, one only
    // at the end, through uneven frames and a change of gravity, must hold the very same particles.
    auto make = [this] {
        // No seed is set, so both systems must start from the same default one for their particles
        // to match. The varied life makes particles die at different ages, which also tests the
        // order they are stored in.
        ParticleSystem* system = ParticleSystem::create();
        system->setDuration(-1);
        system->setGravity(Vec2(10, -300));
        system->setLifeVar(0.5f);
        scene->addChild(system);
        return system;
    };
    ParticleSystem* watched = make();
    ParticleSystem* unwatched = make();
    for (int frame = 0; frame < 200; ++frame) {
        // Steps still waiting in the unwatched system belong to the old gravity. They must be
        // worked out with (10, -300) before (0, 50) counts, or frames up to 169 would be replayed
        // with the wrong pull.
        if (frame == 170) {
            watched->setGravity(Vec2(0, 50));
            unwatched->setGravity(Vec2(0, 50));
        }
        engine::Director::getInstance()->mainLoop(frame % 3 == 0 ? kFrame / 2 : kFrame);
        // The result is dropped; the call itself makes the system work out its motion up to this
        // frame.
        watched->getParticles();
    }
    const auto& a = watched->getParticles();
    const auto& b = unwatched->getParticles();
    ASSERT_GT(a.size(), 20u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared for equality, not nearness: float sums depend on the size and order of the
        // steps, so the delayed work has to replay the same uneven steps one by one.
        EXPECT_EQ(a[i].position.x, b[i].position.x) << i;
        EXPECT_EQ(a[i].position.y, b[i].position.y) << i;
        EXPECT_EQ(a[i].velocity.y, b[i].velocity.y) << i;
        EXPECT_EQ(a[i].size, b[i].size) << i;
        EXPECT_EQ(a[i].rotation, b[i].rotation) << i;
        EXPECT_EQ(a[i].color.a, b[i].color.a) << i;
        EXPECT_EQ(a[i].life, b[i].life) << i;
    }
}

} // namespace

namespace {

// A file asking for billions of particles once ran the game out of memory; the count is refused
// (the default used) with one message, and the effect plays as usual.
TEST_F(ParticleSystemTest, AnAbsurdParticleCountIsRefusedWithOneMessage) {
    // The first count still fits a 32-bit int (at most 2147483647), the second does not, and the
    // third is small but refused too, so the highest count accepted is below 10001.
    for (const char* count : {"2000000000", "99999999999", "10001"}) {
        SCOPED_TRACE(count);
        messages.clear();
        // The count is part of the name because messages come once per file; a shared name would
        // silence the later cases.
        const std::string file = std::string("lizi/huge-") + count + ".plist";
        // 1e12 a second asks for over 16 billion particles in the first frame, and with a life of
        // 100 s none would die in the 60 frames run, so the particle limit alone holds the number
        // down.
        write(file,
              std::string("<plist><dict><key>maxParticles</key><integer>") + count +
                  "</integer><key>emissionRate</key><real>1e12</real>"
                  "<key>lifespan</key><real>100</real><key>duration</key><real>-1</real></dict></plist>");
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTotalParticles(), engine::ParticleConfig().maxParticles);
        scene->addChild(system);
        step(60);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(file + ": maxParticles has a bad integer value"), std::string::npos)
            << messages[0];
        system->removeFromParent();
    }
}

} // namespace
