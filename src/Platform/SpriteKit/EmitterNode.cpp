/*
 * Runs a particle emitter: the node's frame update ages and moves live particles, then turns the
 * birth rate into whole births that are spawned with the age they would have reached by the end of
 * the frame. Births are capped by numParticlesToEmit and by kMaxParticles, and spawn takes all its
 * random draws before deciding whether to keep a particle, so the stream's sequence does not
 * depend on which particles survive. Particles given a target node are placed in that node's
 * space. emitDraw draws the particles as textured or plain quads in up to two batches, one per
 * space.
 */
#include "Platform/SpriteKit/EmitterNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Platform/SpriteKit/DrawList.h"

namespace sk {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr Size kPlainSize{8, 8};
// The birth debt that makes a particle due: the tolerance keeps whole counts whole (60 per
// second for one second is 60).
constexpr double kOneBirth = 1 - 1e-9;

Color lerp(Color a, Color b, double t) {
    auto f = [t](float x, float y) { return float(x + (y - x) * t); };
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

} // namespace

// The emitter's own stream is seeded with a single draw from the shared one.
EmitterNode::EmitterNode() : random_(Random::shared().next64()) { wantsFrameUpdates_ = true; }

EmitterNodePtr EmitterNode::fromFile(const std::string& name) {
    auto emitter = create();
    if (!emitter->loadParticleFile(name)) return nullptr;
    return emitter;
}

bool EmitterNode::loadParticleFile(const std::string& name) {
    auto settings = ParticleFile::load(name);
    if (!settings) return false;
    applySettings(*settings);
    return true;
}

void EmitterNode::applySettings(const ParticleSettings& settings) {
    // Only the ParticleSettings part of this object is overwritten; node state and the simulation
    // stay as they are.
    static_cast<ParticleSettings&>(*this) = settings;
    particleTexture = settings.particleTextureName.empty() ? nullptr : Texture::named(settings.particleTextureName);
}

void EmitterNode::resetSimulation() {
    particles_.clear();
    birthDebt_ = 0;
    emitted_ = 0;
}

void EmitterNode::advanceSimulationTime(double seconds) {
    // Zero, negative, NaN and infinite amounts do nothing.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // Steps are at most one frame long, so 0.05 s runs as three steps of 1/60; the 1e-12 bound
    // stops float leftovers from adding a near-zero step.
    while (seconds > 1e-12) {
        double dt = std::min(seconds, kFrame);
        advanceParticles(dt);
        seconds -= dt;
    }
}

// Velocity is updated before position, so the new velocity already moves the particle in this
// step.
void EmitterNode::integrate(Particle& p, Vector acceleration, double dt) {
    p.velocity += acceleration * dt;
    p.position += p.velocity * dt;
    p.alpha += p.alphaSpeed * dt;
    p.scale += p.scaleSpeed * dt;
    p.rotation += p.rotationSpeed * dt;
    p.blend += p.blendSpeed * dt;
}

// Ages every particle by dt and moves the living ones; the ones at the end of their lifetime
// go, the others keep their order.
void EmitterNode::ageParticles(double dt) {
    const Vector acceleration{xAcceleration, yAcceleration};
    auto kept = particles_.begin();
    for (auto it = particles_.begin(); it != particles_.end(); ++it) {
        Particle& p = *it;
        p.age += dt;
        if (p.age < p.lifetime) integrate(p, acceleration, dt);
        else if (p.age >= p.lifetime) continue;
        if (kept != it) *kept = p;
        ++kept;
    }
    particles_.erase(kept, particles_.end());
}

void EmitterNode::advanceParticles(double dt) {
    if (!(dt > 0)) return;
    ageParticles(dt);

    // Aging has already run, so with a zero or non-finite rate the existing particles still live
    // out their lifetimes.
    if (!(particleBirthRate > 0) || !std::isfinite(particleBirthRate)) return;
    // Once the finite count is reached, the debt is cleared so it does not build up.
    if (numParticlesToEmit > 0 && emitted_ >= numParticlesToEmit) {
        birthDebt_ = 0;  // all emitted
        return;
    }
    birthDebt_ += particleBirthRate * dt;
    if (birthDebt_ < kOneBirth) return;  // none due this frame
    // No more births in a frame than can live at once: the older ones of a larger batch would
    // not be kept, so they are counted as born and died without being made.
    const double due = std::floor(birthDebt_ + 1e-9);
    // With a finite count, at most the remaining number may be born; with no count, every due
    // birth is allowed.
    const double allowed = numParticlesToEmit > 0 ? double(numParticlesToEmit) - emitted_ : due;
    if (std::min(due, allowed) > double(kMaxParticles)) {
        const double skipped = std::min(due, allowed) - double(kMaxParticles);
        // Example: a debt of 4500.3 gives 4500 due; 500 are counted as skipped and the debt
        // becomes 4000.3, keeping the fractional part.
        birthDebt_ = double(kMaxParticles) + std::max(0.0, birthDebt_ - due);
        // The count is clamped at INT_MAX instead of overflowing.
        emitted_ = int(std::min<double>(INT_MAX, emitted_ + skipped));
    }
    while (birthDebt_ >= kOneBirth && (numParticlesToEmit <= 0 || emitted_ < numParticlesToEmit)) {
        // Example at 90 per second and 1/60 s: the debt is 1.5, one birth leaves 0.5, and the
        // particle starts at age 0.5/90, about 5.6 ms.
        birthDebt_ = std::max(0.0, birthDebt_ - 1);
        if (emitted_ < INT_MAX) ++emitted_;
        spawn(birthDebt_ / particleBirthRate);  // born that long before the end of the frame
    }
    // Clears any fraction left over after the last allowed birth.
    if (numParticlesToEmit > 0 && emitted_ >= numParticlesToEmit) birthDebt_ = 0;
}

// age is how long before the end of the current frame the particle was born; spawn advances it by
// that much.
void EmitterNode::spawn(double age) {
    // Every draw is made, in this order, whether or not the particle is kept.
    auto spread = [this](double value, double range) { return value + range * (random_.random01() - 0.5); };
    Particle p;
    p.lifetime = std::max(0.0, spread(particleLifetime, particleLifetimeRange));
    Point local{spread(0, particlePositionRange.x), spread(0, particlePositionRange.y)};
    double angle = spread(emissionAngle, emissionAngleRange);
    double speed = spread(particleSpeed, particleSpeedRange);
    p.alpha = spread(particleAlpha, particleAlphaRange);
    p.alphaSpeed = particleAlphaSpeed;
    p.scale = spread(particleScale, particleScaleRange);
    p.scaleSpeed = particleScaleSpeed;
    p.rotation = spread(particleRotation, particleRotationRange);
    p.rotationSpeed = particleRotationSpeed;
    p.blend = spread(particleColorBlendFactor, particleColorBlendFactorRange);
    p.blendSpeed = particleColorBlendFactorSpeed;
    // A particle is not kept when the list is full, or when its lifetime is no longer than its
    // birth age, since it would already be dead.
    if (particles_.size() >= kMaxParticles || p.lifetime <= age) return;

    p.position = local;
    p.velocity = Vector{std::cos(angle), std::sin(angle)} * speed;
    // The emitter itself as target is treated as having no target.
    if (auto target = targetNode.lock(); target && target.get() != this) {
        // Into the target's space: place, direction, turn and size follow the emitter there.
        Transform toTarget = target->sceneTransform().inverted() * sceneTransform();
        double turn = toTarget.rotation();
        p.position = toTarget.apply(local);
        p.velocity = Vector{std::cos(angle + turn), std::sin(angle + turn)} * speed;
        p.rotation += turn;
        // The length of the transform's first column, that is its scale along x, is applied to
        // both size and growth.
        double size = std::hypot(toTarget.a, toTarget.b);
        p.scale *= size;
        p.scaleSpeed *= size;
        p.inTarget = true;
    }
    p.age = age;
    // Brings the new particle forward to the end of the frame.
    integrate(p, {xAcceleration, yAcceleration}, age);
    particles_.push_back(p);
}

Color EmitterNode::colorAt(const Particle& p) const {
    const auto& keys = particleColorSequence;
    if (keys.empty()) return particleColor;
    // t is the fraction of the particle's life used; a zero lifetime reads as the start.
    double t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0, 1.0) : 0.0;
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Keys are searched for the first one at or after t. Example: red at 0 and blue at 1 with
        // t 0.25 gives a colour a quarter of the way to blue. Two keys at the same time give the
        // later one.
        if (t > keys[i].time) continue;
        double span = keys[i].time - keys[i - 1].time;
        return span > 0 ? lerp(keys[i - 1].color, keys[i].color, (t - keys[i - 1].time) / span) : keys[i].color;
    }
    return keys.back().color;
}

void EmitterNode::emitDraw(DrawBuilder& builder) const {
    if (particles_.empty()) return;
    // An explicit positive size is used first, then the texture's size, then 8 by 8.
    Size base = particleSize.width > 0 && particleSize.height > 0 ? particleSize
                : particleTexture                                 ? particleTexture->size()
                                                                  : kPlainSize;
    auto target = targetNode.lock();
    const Transform own = builder.transform();
    const double ownZ = builder.z();
    std::vector<Vertex> vertices;
    // The first pass draws particles in the emitter's space and the second those in the target's
    // space, each as one batch with its own transform and z.
    for (bool inTarget : {false, true}) {
        if (inTarget && !target) break;
        vertices.clear();
        for (const auto& p : particles_) {
            if (p.inTarget != inTarget) continue;
            double scale = std::max(0.0, p.scale);
            double alpha = std::clamp(p.alpha, 0.0, 1.0);
            if (scale <= 0 || alpha <= 0) continue;
            Color c = colorAt(p);
            // With a texture, the blend factor moves the tint from white toward the colour.
            // Without one, the colour is used as it is. In both cases alpha is the colour's alpha
            // times the particle's alpha.
            Color tint = particleTexture ? lerp(Color::white(), c.withAlpha(1), std::clamp(p.blend, 0.0, 1.0)) : c;
            tint.a = float(c.a * alpha);
            double w = base.width * scale / 2, h = base.height * scale / 2;
            double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
            auto corner = [&](double x, double y) { return p.position + Point{x * cs - y * sn, x * sn + y * cs}; };
            Vertex q[4] = {{corner(-w, -h), {0, 0}, tint}, {corner(w, -h), {1, 0}, tint},
                           {corner(w, h), {1, 1}, tint}, {corner(-w, h), {0, 1}, tint}};
            // Each quad becomes two triangles, corners 0-1-2 and 0-2-3.
            for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(q[i]);
        }
        if (vertices.empty()) continue;
        builder.setTransform(inTarget ? target->sceneTransform() : own);
        builder.setZ((inTarget ? target->globalZ() : ownZ) + particleZPosition);
        builder.addTriangles(particleTexture, vertices, particleBlendMode);
    }
    // Puts back the builder's transform and z so that later drawing is not affected.
    builder.setTransform(own);
    builder.setZ(ownZ);
}

NodePtr EmitterNode::makeCopy() const {
    // The copy takes the settings, texture and target but starts with no particles, no debt and
    // its own random stream.
    auto copy = create();
    copyNodePropertiesTo(*copy);
    static_cast<ParticleSettings&>(*copy) = *this;
    copy->particleTexture = particleTexture;
    copy->targetNode = targetNode;
    return copy;
}

} // namespace sk
