/*
 * Checks ParticleFile reading and EmitterNode simulation and drawing. The file tests point the
 * bundle at a fixture folder through FixtureBundle, then check field values, the sharing of one
 * parsed result until the file's modification time changes, and the rejection of faulty JSON with
 * an error event. The simulation tests seed Random::shared where results must repeat, and they
 * drive emitters directly through advanceSimulationTime, advanceParticles and resetSimulation, or
 * through the scene's updateActionsInTree. DrawList output and a headless screenshot then check
 * where the particles land and how they are tinted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/ParticleFile.h"
#include "Platform/SpriteKit/Random.h"
#include "Support/EventCapture.h"
#include "Support/Headless.h"
#include "Support/TempDir.h"

using namespace sk;

namespace {

// One frame at 60 frames per second.
constexpr double kFrameTime = 1.0 / 60;

// Points the bundle at the test fixtures (or another folder) while it lives.
struct FixtureBundle {
    // This member is initialised before the constructor body runs, so it holds the previous roots
    // before setRoots replaces them. The destructor puts them back.
    std::vector<std::string> saved = fnd::Bundle::main().roots();
    explicit FixtureBundle(const std::string& root = ZM_TEST_FIXTURES) { fnd::Bundle::main().setRoots({root}); }
    ~FixtureBundle() { fnd::Bundle::main().setRoots(saved); }
};

// A shared base setup: emission straight up (π/2) with spread, and downward acceleration. The
// nonzero ranges make the results depend on the random seed.
ParticleSettings fountain() {
    ParticleSettings s;
    s.particleBirthRate = 60;
    s.particleLifetime = 0.5;
    s.particleLifetimeRange = 0.2;
    s.particlePositionRange = {10, 10};
    s.emissionAngle = std::numbers::pi / 2;
    s.emissionAngleRange = 1;
    s.particleSpeed = 100;
    s.particleSpeedRange = 50;
    s.yAcceleration = -200;
    s.particleAlphaRange = 0.5;
    s.particleScaleRange = 0.5;
    return s;
}

EmitterNodePtr emitterWith(const ParticleSettings& settings) {
    auto e = EmitterNode::create();
    e->applySettings(settings);
    return e;
}

// A soft white disc, drawn with the emitter's colour.
TexturePtr softDisc(int size) {
    fnd::Image image = zmtest::solidImage(size, size, Color::white());
    double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(255 * std::clamp(1 - d, 0.0, 1.0));
        }
    return Texture::fromImage(std::move(image), 2);
}

// The draw items whose node is the given one, in draw order.
std::vector<const DrawItem*> itemsOf(const DrawList& list, const Node* node) {
    std::vector<const DrawItem*> out;
    for (const auto* item : list.flatten())
        if (item->node == node) out.push_back(item);
    return out;
}

} // namespace

// --- The particle file --------------------------------------------------------------------

TEST(ParticleFile, ReadsEveryFieldInCodeUnits) {
    FixtureBundle bundle;
    auto s = ParticleFile::load("EmitterBurst.sks");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->particleSize, Size(10, 10));
    EXPECT_EQ(s->particleBirthRate, 120);
    EXPECT_EQ(s->numParticlesToEmit, 24);
    EXPECT_EQ(s->particlePositionRange, Point(20, 4));
    EXPECT_DOUBLE_EQ(s->emissionAngle, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(s->emissionAngleRange, std::numbers::pi / 3);
    EXPECT_DOUBLE_EQ(s->particleRotationSpeed, std::numbers::pi);
    EXPECT_EQ(s->yAcceleration, -300);
    ASSERT_EQ(s->particleColorSequence.size(), 2u);  // sorted by time
    EXPECT_EQ(s->particleColorSequence[0].color, Color::yellow());
    EXPECT_EQ(s->particleColorSequence[1].color, Color(1, 0, 0, 0));
    EXPECT_EQ(s->particleBlendMode, BlendMode::Add);
    EXPECT_EQ(s->particleZPosition, 2);
    EXPECT_TRUE(s->particleTextureName.empty());

    // The name without the .sks extension loads the same file.
    auto same = ParticleFile::load("EmitterBurst");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->particleBirthRate, s->particleBirthRate);
}

// Emitters of one file share one reading of it, until the file changes.
TEST(ParticleFile, ReadOnceAndSharedWhileUnchanged) {
    // The file is written as Particles/Spark.json, and loading "Spark.sks" finds it there.
    zmtest::TempDir dir;
    ASSERT_TRUE(fnd::Files::createDirectories(dir.file("Particles")));
    const std::string path = dir.file("Particles/Spark.json");
    ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "{\"particleBirthRate\": 5}"));
    FixtureBundle bundle(dir.path());
    auto first = ParticleFile::load("Spark.sks");
    ASSERT_TRUE(first);
    // The same pointer is returned, so the second load reused the first reading.
    EXPECT_EQ(ParticleFile::load("Spark"), first);
    EXPECT_EQ(EmitterNode::fromFile("Spark.sks")->particleBirthRate, 5);

    ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "{\"particleBirthRate\": 7}"));
    // Moving the modification time 5 s ahead makes the change visible even if both writes fall
    // within one clock tick.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    auto changed = ParticleFile::load("Spark");
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->particleBirthRate, 7);
    // The earlier reading is left as it was, so holders of it keep the old values.
    EXPECT_EQ(first->particleBirthRate, 5);
}

TEST(ParticleFile, MissingOrFaultyFilesGiveNoEmitter) {
    FixtureBundle bundle;
    zmtest::EventCapture events;
    EXPECT_EQ(EmitterNode::fromFile("NoSuchEffect.sks"), nullptr);
    EXPECT_EQ(events.texts("console"), std::vector<std::string>{"Particle file not found: NoSuchEffect.sks"});

    const char* faulty[] = {
        "[1, 2]",
        "{\"particleBirthRate\": -5}",
        "{\"particleBirthrate\": 5}",  // unknown member
        "{\"particleSpeed\": \"fast\"}",
        "{\"particleColor\": \"red\"}",
        "{\"particleBlendMode\": \"glow\"}",
        "{\"numParticlesToEmit\": 2.5}",
        "{\"particleColorSequence\": [{\"time\": 0}]}",
        "{\"particleColorSequence\": [{\"time\": 0, \"color\": \"#FFFFFF\", \"alpha\": 1}]}",
        "{\"particleSize\": [4]}",
        "{",
    };
    // Clearing the events first means each text is judged only by the errors it raised itself.
    for (const char* text : faulty) {
        events.clear();
        EXPECT_FALSE(ParticleFile::parse(text, "t.json")) << text;
        EXPECT_FALSE(events.texts("error").empty()) << text;
    }
    EXPECT_TRUE(ParticleFile::parse("{}", "t.json"));
}

// --- Simulation ---------------------------------------------------------------------------

TEST(Emitter, SameSeedGivesTheSameParticles) {
    // Reseeding before each emitter is built makes every random draw repeat for the same seed.
    auto run = [](uint64_t seed) {
        Random::shared().seed(seed);
        auto e = emitterWith(fountain());
        e->advanceSimulationTime(1.3);
        return e->particles();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    // Different particle counts already prove that the two seeds differ.
    bool differs = a.size() != c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        EXPECT_EQ(a[i].alpha, b[i].alpha);
        if (i < c.size()) differs = differs || a[i].position != c[i].position;
    }
    EXPECT_TRUE(differs);
}

// 60 per second for 1 s emits 60. With a lifetime of 0.5 s, about the last 30 are still alive.
TEST(Emitter, BirthRateCountAndLifetime) {
    ParticleSettings s;
    s.particleBirthRate = 60;
    s.particleLifetime = 0.5;
    auto e = emitterWith(s);
    e->advanceSimulationTime(1);
    EXPECT_EQ(e->emittedCount(), 60);
    EXPECT_NEAR(double(e->particles().size()), 30, 1);
    for (const auto& p : e->particles()) EXPECT_LT(p.age, 0.5);

    // The cap of 10 is reached well inside 0.5 s. By 1.1 s every one of them has outlived its 0.5
    // s lifetime. After a reset, 0.1 s at 60 per second emits 6 again.
    s.numParticlesToEmit = 10;
    auto burst = emitterWith(s);
    burst->advanceSimulationTime(0.5);
    EXPECT_EQ(burst->emittedCount(), 10);
    burst->advanceSimulationTime(0.6);
    EXPECT_EQ(burst->emittedCount(), 10);
    EXPECT_TRUE(burst->particles().empty());
    burst->resetSimulation();
    burst->advanceSimulationTime(0.1);
    EXPECT_EQ(burst->emittedCount(), 6);
}

// A huge finite birth rate makes no more particles in a frame than can live at once, and the
// youngest of them; a count to emit still stops it.
TEST(Emitter, HugeBirthRatesAreBoundedByWhatCanLive) {
    // One frame at rate 1e7 would be about 166,667 births. Only kMaxParticles are kept, and they
    // are the youngest ones, so each age is at most kMaxParticles / rate.
    for (double rate : {1e7, 1e300}) {
        for (int toEmit : {0, 2'000'000'000}) {
            SCOPED_TRACE(std::to_string(rate) + " to emit " + std::to_string(toEmit));
            ParticleSettings s;
            s.particleBirthRate = rate;
            s.particleLifetime = 10;
            s.numParticlesToEmit = toEmit;
            auto e = emitterWith(s);
            e->advanceSimulationTime(kFrameTime);
            EXPECT_EQ(e->particles().size(), EmitterNode::kMaxParticles);
            for (const auto& p : e->particles()) EXPECT_LE(p.age, double(EmitterNode::kMaxParticles) / rate + 1e-12);
        }
    }
    // Even at an extreme rate, a count to emit of 5 stops the emitter at exactly 5.
    ParticleSettings s;
    s.particleBirthRate = 1e300;
    s.particleLifetime = 10;
    s.numParticlesToEmit = 5;
    auto burst = emitterWith(s);
    burst->advanceSimulationTime(kFrameTime);
    EXPECT_EQ(burst->emittedCount(), 5);
    EXPECT_EQ(burst->particles().size(), 5u);
}

// One particle, no ranges: it leaves at the emission angle and speed and bends under the
// acceleration; alpha, scale and rotation change at their speeds.
TEST(Emitter, ParticleMotionFollowsTheSettings) {
    ParticleSettings s;
    s.particleBirthRate = 1000;  // born right at the start of the first step
    s.numParticlesToEmit = 1;
    s.particleLifetime = 2;
    s.emissionAngle = std::numbers::pi / 2;
    s.particleSpeed = 300;
    s.yAcceleration = -100;
    s.particleAlphaSpeed = -0.25;
    s.particleScaleSpeed = 0.5;
    s.particleRotationSpeed = 1;
    auto e = emitterWith(s);
    // After 1 s: y = 300 × 1 − 100 × 1² / 2 = 250, vy = 300 − 100 = 200, alpha 1 − 0.25 = 0.75,
    // scale 1 + 0.5 = 1.5, rotation 1.
    e->advanceSimulationTime(1);
    ASSERT_EQ(e->particles().size(), 1u);
    const auto& p = e->particles()[0];
    EXPECT_NEAR(p.position.x, 0, 1e-9);
    EXPECT_NEAR(p.position.y, 300 - 100 / 2.0, 2);
    EXPECT_NEAR(p.velocity.y, 200, 0.2);
    EXPECT_NEAR(p.alpha, 0.75, 0.01);
    EXPECT_NEAR(p.scale, 1.5, 0.01);
    EXPECT_NEAR(p.rotation, 1, 0.01);
}

// With a target node, particles are born where the emitter is and stay there in the target's
// space while the emitter moves on; without one they move with the emitter.
TEST(Emitter, TargetNodeKeepsParticlesWhereTheyWereBorn) {
    // The carrier is rotated by π/2, so the emitter's +x points up the scene.
    auto scene = Scene::create({768, 1024});
    auto carrier = Node::create();
    carrier->position = {100, 0};
    carrier->zRotation = std::numbers::pi / 2;
    scene->addChild(carrier);
    ParticleSettings s;
    s.particleBirthRate = 1000;
    s.numParticlesToEmit = 1;
    s.particleLifetime = 5;
    s.particleSpeed = 60;  // along the emitter's +x: up in the scene
    auto kept = emitterWith(s);
    kept->targetNode = scene;
    auto carried = emitterWith(s);
    carrier->addChild(kept);
    carrier->addChild(carried);
    // One frame at the first position gives each emitter its single particle. Only then does the
    // carrier move to x 300.
    kept->advanceParticles(kFrameTime);
    carried->advanceParticles(kFrameTime);
    carrier->position = {300, 0};
    kept->advanceSimulationTime(1 - kFrameTime);

    ASSERT_EQ(kept->particles().size(), 1u);
    const auto& p = kept->particles()[0];
    EXPECT_TRUE(p.inTarget);
    EXPECT_NEAR(p.age, 1, 0.02);
    EXPECT_NEAR(p.position.x, 100, 1e-6);
    EXPECT_NEAR(p.position.y, 60 * p.age, 1e-6);

    DrawList list;
    list.build(*scene, {768, 1024});
    auto keptItems = itemsOf(list, kept.get());
    auto carriedItems = itemsOf(list, carried.get());
    ASSERT_EQ(keptItems.size(), 1u);
    ASSERT_EQ(carriedItems.size(), 1u);
    // The average of an item's vertices. The vertices are in scene coordinates.
    auto centre = [&](const DrawItem* item) {
        Point sum;
        for (uint32_t i = 0; i < item->vertexCount; ++i) sum += Point(list.vertices[item->firstVertex + i].x, list.vertices[item->firstVertex + i].y);
        return sum / item->vertexCount;
    };
    EXPECT_NEAR(centre(keptItems[0]).x, 100, 1e-3);
    EXPECT_NEAR(centre(keptItems[0]).y, 60 * p.age, 1e-3);
    const auto& q = carried->particles()[0];
    EXPECT_NEAR(centre(carriedItems[0]).x, 300, 1e-3);  // moved with the carrier
    EXPECT_NEAR(centre(carriedItems[0]).y, 60 * q.age, 1e-3);
}

// The frame loop advances emitters with the actions: paused with them, at their speed, and
// an emitter removes itself with the usual wait and remove.
TEST(Emitter, AdvancesWithTheTreeAndPausesWithIt) {
    // 30 frames are 0.5 s, so 30 particles at 60 per second. Paused frames add none. At speed 2
    // the next 30 frames count as 1 s and add 60, making 90.
    auto scene = Scene::create({768, 1024});
    ParticleSettings s;
    s.particleBirthRate = 60;
    s.particleLifetime = 10;
    auto e = emitterWith(s);
    scene->addChild(e);
    for (int i = 0; i < 30; ++i) scene->updateActionsInTree(kFrameTime);
    EXPECT_EQ(e->emittedCount(), 30);
    scene->isPaused = true;
    for (int i = 0; i < 30; ++i) scene->updateActionsInTree(kFrameTime);
    EXPECT_EQ(e->emittedCount(), 30);
    scene->isPaused = false;
    e->speed = 2;
    for (int i = 0; i < 30; ++i) scene->updateActionsInTree(kFrameTime);
    EXPECT_EQ(e->emittedCount(), 90);

    // After 31 more frames the wait has run out and the emitter has taken itself out of the tree.
    e->runAction(Action::sequence({Action::wait(0.5), Action::removeFromParent()}));
    for (int i = 0; i < 31; ++i) scene->updateActionsInTree(kFrameTime);
    EXPECT_EQ(e->parent(), nullptr);
}

// Tints: the colour sequence over the life, the particle colour when it is cleared, the blend
// factor between white (texture colours) and the colour, alpha times the colour's alpha.
TEST(Emitter, ColourSequenceBlendFactorAndClearing) {
    auto scene = Scene::create({768, 1024});
    ParticleSettings s;
    s.particleBirthRate = 1000;
    s.numParticlesToEmit = 1;
    s.particleLifetime = 1;
    s.particleColorSequence = {{0, Color::red()}, {1, Color(0, 0, 1, 0.5f)}};
    s.particleColorBlendFactor = 1;
    auto e = emitterWith(s);
    e->particleTexture = softDisc(8);
    scene->addChild(e);
    // At half its life the particle is midway between red and the half-transparent blue: r 0.5, b
    // 0.5, alpha (1 + 0.5) / 2 = 0.75.
    e->advanceSimulationTime(0.5);
    // Returns clear when the emitter drew nothing, so a failed expectation shows that instead of
    // reading a missing item.
    auto tint = [&] {
        DrawList list;
        list.build(*scene, {768, 1024});
        auto items = itemsOf(list, e.get());
        return items.empty() ? Color::clear() : list.vertices[items[0]->firstVertex].color;
    };
    Color half = tint();
    EXPECT_NEAR(half.r, 0.5, 0.02);
    EXPECT_NEAR(half.b, 0.5, 0.02);
    EXPECT_NEAR(half.a, 0.75, 0.02);

    e->particleColorSequence.clear();
    e->particleColor = Color::green();
    // With the sequence cleared, the existing particle at once takes particleColor.
    EXPECT_EQ(tint(), Color::green());
    e->particleColorBlendFactor = 0;  // only new particles take it
    e->resetSimulation();
    e->advanceSimulationTime(0.1);
    // A blend factor of 0 leaves the texture's own white untouched.
    EXPECT_EQ(tint(), Color::white());
}

TEST(Emitter, CopyKeepsSettingsNotParticles) {
    auto e = emitterWith(fountain());
    e->particleZPosition = 3;
    e->advanceSimulationTime(0.5);
    // The copy keeps every setting but starts with no particles, although the source had simulated
    // for 0.5 s.
    auto copy = nodeCast<EmitterNode>(e->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->particleBirthRate, 60);
    EXPECT_EQ(copy->particleZPosition, 3);
    EXPECT_TRUE(copy->particles().empty());
}

// A fountain of soft additive sparks fading from yellow to red over a dark scene.
TEST(Emitter, ScreenshotOfAFountain) {
    // A fixed seed makes the random spread, and so the screenshot, repeat.
    Random::shared().seed(3);
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::rgb255(20, 24, 40);
    ParticleSettings s = fountain();
    s.particleBirthRate = 150;
    s.particleLifetime = 1.4;
    s.particleSpeed = 500;
    s.particleSpeedRange = 150;
    s.emissionAngleRange = 0.6;
    s.yAcceleration = -500;
    s.particleScaleSpeed = -0.4;
    s.particleAlphaSpeed = -0.4;
    s.particleColorSequence = {{0, Color::yellow()}, {0.6, Color(1, 0.4f, 0, 1)}, {1, Color(0.8f, 0, 0, 0)}};
    s.particleColorBlendFactor = 1;
    s.particleBlendMode = BlendMode::Add;
    auto e = emitterWith(s);
    e->particleTexture = softDisc(48);
    e->position = {0, -300};
    scene->addChild(e);
    zmtest::Headless headless;
    headless.present(scene);
    // 90 frames are 1.5 s, longer than the 1.4 s lifetime, so the stream has reached a steady
    // state.
    headless.step(90);
    auto image = headless.screenshot();
    headless.saveScreenshot("emitter-fountain");

    // Lit just above the emitter, dark far to the side: the brightest pixel near a scene point.
    auto brightness = [&](Point scenePoint) {
        // The same scene-to-screenshot mapping as the view transform. The sum r + g + b is taken
        // over the brightest pixel in a 21 x 21 window.
        double k = 800.0 / 1024.0;
        int cx = int(225 + scenePoint.x * k), cy = int(400 - scenePoint.y * k), best = 0;
        for (int y = cy - 10; y <= cy + 10; ++y)
            for (int x = cx - 10; x <= cx + 10; ++x) {
                auto c = zmtest::pixelAt(image, x, y);
                best = std::max(best, c.r + c.g + c.b);
            }
        return best;
    };
    EXPECT_GT(brightness({0, -250}), 400);
    // The background alone sums to 20 + 24 + 40 = 84, which is under 100. 50 points above the
    // emitter, the sparks must push a pixel past 400.
    EXPECT_LT(brightness({250, 400}), 100);
}
