// The game's particle files and particle scene files: each loads with its texture, bursts are
// over before the game removes their emitter, continuous effects show at once, and the scene
// files hold the emitters the game takes from them. Each effect is also drawn into
// <build>/screenshots/particle-<name>.png for looking at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/ParticleFile.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Support/Headless.h"

using namespace sk;

namespace {

namespace fs = std::filesystem;

// Every emitter below the node (the node itself included).
void collectEmitters(const NodePtr& node, std::vector<std::shared_ptr<EmitterNode>>& out) {
    if (auto e = std::dynamic_pointer_cast<EmitterNode>(node)) out.push_back(e);
    for (const auto& child : node->children()) collectEmitters(child, out);
}

// Shows `effect` at the scene's centre on a dark background for `seconds`, saves a screenshot.
void look(const NodePtr& effect, double seconds, const std::string& name) {
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::rgb255(34, 30, 60);
    scene->addChild(effect);
    zmtest::Headless headless;
    headless.present(scene);
    headless.advance(seconds);
    headless.saveScreenshot("particle-" + name);
}

TEST(ParticleFiles, EveryFileLoadsWithItsTexture) {
    const fs::path dir = fs::path(ZM_SOURCE_DIR) / "resources" / "Particles";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        auto emitter = EmitterNode::fromFile(stem + ".sks");
        ASSERT_TRUE(emitter);
        if (!emitter->particleTextureName.empty()) {
            EXPECT_TRUE(emitter->particleTexture);
        }
        ++count;
    }
    EXPECT_GT(count, 0);
}

// One-shot effects and how long the game keeps their emitter: everything is born at once and
// has died before the emitter goes, so no particle vanishes in mid-flight.
TEST(ParticleFiles, BurstsEndBeforeTheirEmitterIsRemoved) {
    const struct {
        const char* name;
        double removal;
    } bursts[] = {{"ZM_Particle_ZealMarkEffect", 1},  {"ZM_Particle_KnifeCollide", 1}, {"ZM_Particle_CollideFlare", 1},
                  {"ZM_Particle_PlanetExplosion", 2}, {"ZM_Particle_BestLevel", 2},    {"ZM_Particle_Giftbox_Star", 3}};
    for (const auto& burst : bursts) {
        SCOPED_TRACE(burst.name);
        auto emitter = EmitterNode::fromFile(burst.name);
        ASSERT_TRUE(emitter);
        ASSERT_GT(emitter->numParticlesToEmit, 0);
        for (int frame = 0; frame < 12; ++frame) emitter->advanceParticles(1.0 / 60);
        EXPECT_EQ(emitter->emittedCount(), emitter->numParticlesToEmit) << "still emitting after 0.2 s";
        emitter->advanceSimulationTime(burst.removal - 0.2);
        EXPECT_TRUE(emitter->particles().empty()) << "particles alive when the emitter is removed";
        look(EmitterNode::fromFile(burst.name), 0.15, burst.name);
    }
}

// The second-chance banner lasts 1.5 s and fades its effects in over 0.05 s.
TEST(ParticleFiles, TheBannerEffectsShowAtOnce) {
    for (const char* name : {"ZM_Particle_KnifeShopFlare", "ZM_Particle_KnifeShopLight"}) {
        SCOPED_TRACE(name);
        auto emitter = EmitterNode::fromFile(name);
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->numParticlesToEmit, 0) << "kept for the whole banner";
        for (int frame = 0; frame < 6; ++frame) emitter->advanceParticles(1.0 / 60);
        EXPECT_FALSE(emitter->particles().empty());
        look(EmitterNode::fromFile(name), 0.6, name);
    }
}

TEST(ParticleFiles, SceneFilesHoldTheirEmitters) {
    // The boss banner takes every child of the wood burst; the game scene takes the child named
    // after the challenge package from the background effects.
    const struct {
        const char* scene;
        const char* child; // "" = the whole scene
        double lookAt;
    } uses[] = {{"ZM_Particle_Gift_Effect_Wood", "", 0.2}, {"ZMBackgroundEffectNode", "Jungle", 8}, {"ZMBackgroundEffectNode", "Ancient", 8}};
    for (const auto& use : uses) {
        SCOPED_TRACE(std::string(use.scene) + " " + use.child);
        NodePtr node = *use.child ? nodesFromScene(use.scene, use.child) : NodePtr(loadScene(use.scene));
        ASSERT_TRUE(node);
        std::vector<std::shared_ptr<EmitterNode>> emitters;
        collectEmitters(node, emitters);
        ASSERT_FALSE(emitters.empty());
        for (const auto& e : emitters) {
            EXPECT_GT(e->particleBirthRate, 0) << e->name << " could not load its particle file";
            EXPECT_TRUE(e->particleTexture) << e->name;
        }
        auto holder = Node::create();
        for (const auto& child : std::vector<NodePtr>(node->children())) {
            child->removeFromParent();
            holder->addChild(child);
        }
        look(holder, use.lookAt, std::string(use.scene) + (*use.child ? std::string("-") + use.child : ""));
    }
}

} // namespace
