// The step in its order (see PhysicsWorld.h), and the engine's side of it: each walked body is
// given to the engine before the engine's step and read back after it.
#include "Platform/SpriteKit/PhysicsWorld.h"

#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace {

constexpr double kTeleport = 1e-7;   // points: a node moved by more than this moves its body
constexpr double kDrift = 1e-3;      // points: the engine moved a body by more than this
constexpr double kTurn = 1e-6;       // radians, the same for rotation

} // namespace

// pushMask: the categories some dynamic body collides with.
void PhysicsWorld::Impl::prepare(Entry& e, double dt, uint32_t pushMask) {
    using physics::world::samePlace, physics::world::sameShape;
    Record& r = *e.record;
    PhysicsBody& b = *r.body;
    bool fixtures = b.isDynamic ? b.collisionBitMask != 0 : (b.categoryBitMask & pushMask) != 0;
    if (!r.engine.handle) {
        r.engine.handle = dynamics->create(b, e.pose, fixtures);
        r.engine.fixtures = fixtures;
        r.pose = e.pose;
        r.engine.velocity = b.velocity;
        r.engine.angularVelocity = b.angularVelocity;
        r.engine.resting = b.isResting;
        return;
    }
    if (fixtures != r.engine.fixtures || (fixtures && !sameShape(r.pose, e.pose))) {
        if (!b.isDynamic) dynamics->setPose(r.engine.handle, r.pose.position, r.pose.angle);
        dynamics->reshape(r.engine.handle, b, e.pose, fixtures);
        r.engine.fixtures = fixtures;
    }
    dynamics->applySettings(r.engine.handle, b);
    if (!b.isDynamic && !r.engine.fixtures) return;  // nothing in the engine can meet it
    if (!b.isDynamic) {
        // Kinematic: carried to the node's new pose by the step, so it pushes what it meets.
        Vector v;
        double w = 0;
        if (dt > 0) {
            v = (e.pose.position - r.pose.position) / dt;
            w = physics::normalizedAngle(e.pose.angle - r.pose.angle) / dt;
        }
        e.moving = v != Vector{} || w != 0;
        dynamics->setVelocity(r.engine.handle, v, w);
        return;
    }
    if (b.pinned || !samePlace(r.pose, e.pose, kTeleport, kTeleport)) dynamics->setPose(r.engine.handle, e.pose.position, e.pose.angle);
    if (b.velocity != r.engine.velocity || b.angularVelocity != r.engine.angularVelocity) {
        dynamics->setVelocity(r.engine.handle, b.velocity, b.angularVelocity);
        r.engine.velocity = b.velocity;
        r.engine.angularVelocity = b.angularVelocity;
    }
    if (b.isResting != r.engine.resting) dynamics->setAwake(r.engine.handle, !b.isResting);
}

void PhysicsWorld::Impl::finish(Entry& e) {
    using physics::world::samePlace;
    Record& r = *e.record;
    PhysicsBody& b = *r.body;
    if (!b.isDynamic) {
        if (e.moving) dynamics->setPose(r.engine.handle, e.pose.position, e.pose.angle);
        keepPose(e);
        return;
    }
    Pose now = e.pose;
    now.position = dynamics->position(r.engine.handle);
    now.angle = e.pose.angle + physics::normalizedAngle(dynamics->angle(r.engine.handle) - e.pose.angle);
    if (b.pinned) {
        now.position = e.pose.position;
        dynamics->setPose(r.engine.handle, now.position, now.angle);
        dynamics->setVelocity(r.engine.handle, {}, dynamics->angularVelocity(r.engine.handle));
    }
    r.engine.velocity = b.velocity = dynamics->velocity(r.engine.handle);
    r.engine.angularVelocity = b.angularVelocity = dynamics->angularVelocity(r.engine.handle);
    r.engine.resting = b.isResting = !dynamics->isAwake(r.engine.handle);
    if (!e.hasParent || samePlace(now, e.pose, kDrift, kTurn)) {
        keepPose(e);
        return;
    }
    // Written back into the node, in its parent's space.
    const Transform& p = e.parent;
    e.node->position = p.inverted().apply(now.position);
    double turn = now.angle - e.pose.angle;
    e.node->zRotation += (p.a * p.d - p.b * p.c < 0) ? -turn : turn;
    r.pose = now;
    r.poseTrig = false;
    ungroup(r);
}

// The body ends the step where its node put it.
void PhysicsWorld::Impl::keepPose(Entry& e) {
    Record& r = *e.record;
    r.pose = e.pose;
    r.poseTrig = true;
    r.poseCos = e.cos;
    r.poseSin = e.sin;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

size_t PhysicsWorld::bodyCount() const { return impl_->dynamics->bodyCount(); }

void PhysicsWorld::simulate(Scene& scene, double dt) {
    Impl& w = *impl_;
    ++w.frame;
    w.entries.clear();
    w.parking.startStep(w.frame);
    w.seen = 0;
    w.walked = 0;
    w.walk(scene);
    std::vector<uint32_t> gone;
    for (auto it = w.records.begin(); w.seen != w.records.size() && it != w.records.end();) {
        if (it->second.seenFrame == w.frame) {
            ++it;
            continue;
        }
        if (it->second.engine.handle) w.dynamics->destroy(it->second.engine.handle);
        gone.push_back(it->second.id);
        w.forget(it->second);
        it = w.records.erase(it);
    }
    // States kept for rigid pairs would outlive a body that left.
    if (!gone.empty()) {
        std::sort(gone.begin(), gone.end());
        for (auto& [body, r] : w.records)
            std::erase_if(r.pairs, [&](const Impl::PairState& p) { return std::binary_search(gone.begin(), gone.end(), p.second); });
    }

    double stepDt = std::max(0.0, dt * speed);
    uint32_t pushMask = 0;
    for (const auto& e : w.entries)
        if (e.record->body->isDynamic) pushMask |= e.record->body->collisionBitMask;
    // Parked members a dynamic body may be pushed by leave, for the engine to carry.
    w.parking.releaseCarried(pushMask, w.entries);
    for (auto& e : w.entries) w.prepare(e, stepDt, pushMask);
    if (stepDt > 0) w.dynamics->step(stepDt, gravity);
    for (auto& e : w.entries) w.finish(e);
    w.parking.readRest();

    const auto found = w.sweep();
    if (!w.plain)
        for (auto& e : w.entries) w.parking.park(e);
    w.parking.endStep();
    if (found.empty()) return;
    // Delivery touches nothing of this world: a callback may even end the scene.
    auto delegate = contactDelegate.lock();
    if (!delegate) return;
    for (const auto& f : found) delegate->didBeginContact(f.contact);
}

} // namespace sk
