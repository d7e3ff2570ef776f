#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/ParticleFile.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

// A particle emitter. Its settings are the particle-file fields (ParticleSettings, see
// ParticleFile.h), changeable at any time. Particles are simulated once per frame, with the
// node's actions (paused with them, at the node's speed), and drawn by the emitter itself as
// one batch of quads at the emitter's global z plus particleZPosition; they are not nodes.
// Each emitter draws from its own random stream, seeded from the shared one when it is made.
class EmitterNode : public Node, public ParticleSettings {
public:
    EmitterNode();
    static std::shared_ptr<EmitterNode> create() { return std::make_shared<EmitterNode>(); }
    // "ZM_Particle_Flare" or "ZM_Particle_Flare.sks" -> Particles/ZM_Particle_Flare.json; null
    // (and a console line) when the file is missing or not a particle file.
    static std::shared_ptr<EmitterNode> fromFile(const std::string& name);

    // Takes a particle file's settings and texture; false, and nothing changed, when it cannot.
    bool loadParticleFile(const std::string& name);
    // Takes the settings and loads the texture they name ("" for none).
    void applySettings(const ParticleSettings& settings);

    TexturePtr particleTexture;      // null: squares of particleSize in the particle colour
    std::weak_ptr<Node> targetNode;  // set: new particles live in its space, the emitter may move

    // Runs the simulation ahead by `seconds`, in frame steps.
    void advanceSimulationTime(double seconds);
    // Drops every particle and starts emitting again from nothing.
    void resetSimulation();
    // One frame of dt seconds of the emitter's time: ages, moves and emits particles.
    void advanceParticles(double dt);

    struct Particle {
        Point position;  // in the emitter's space, or the target's when inTarget
        Vector velocity;
        double age = 0, lifetime = 0;
        double alpha = 1, alphaSpeed = 0;
        double scale = 1, scaleSpeed = 0;
        double rotation = 0, rotationSpeed = 0;
        double blend = 0, blendSpeed = 0;
        bool inTarget = false;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Particles emitted since the last reset (counts against numParticlesToEmit).
    int emittedCount() const { return emitted_; }

    static constexpr size_t kMaxParticles = 4000;

    void updateFrame(double dt) override { advanceParticles(dt); }
    void emitDraw(DrawBuilder& builder) const override;
    std::string className() const override { return "SKEmitterNode"; }
    std::string kind() const override { return "emitter"; }

protected:
    NodePtr makeCopy() const override;

private:
    void ageParticles(double dt);
    void spawn(double age);
    static void integrate(Particle& p, Vector acceleration, double dt);
    Color colorAt(const Particle& p) const;

    RandomStream random_;
    std::vector<Particle> particles_;
    double birthDebt_ = 0;  // particles owed by the birth rate, fractional
    int emitted_ = 0;
};

using EmitterNodePtr = std::shared_ptr<EmitterNode>;

} // namespace sk
