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
    Record& r = *e.record;
    PhysicsBody& b = *r.body;
    bool fixtures = b.isDynamic ? b.collisionBitMask != 0 : (b.categoryBitMask & pushMask) != 0;
    if (!r.handle) {
        r.handle = dynamics->create(b, e.pose, fixtures);
        r.fixtures = fixtures;
        r.pose = e.pose;
        r.velocity = b.velocity;
        r.angularVelocity = b.angularVelocity;
        r.resting = b.isResting;
        return;
    }
    if (fixtures != r.fixtures || (fixtures && !sameShape(r.pose, e.pose))) {
        if (!b.isDynamic) dynamics->setPose(r.handle, r.pose.position, r.pose.angle);
        dynamics->reshape(r.handle, b, e.pose, fixtures);
        r.fixtures = fixtures;
    }
    dynamics->applySettings(r.handle, b);
    if (!b.isDynamic && !r.fixtures) return;  // nothing in the engine can meet it
    if (!b.isDynamic) {
        // Kinematic: carried to the node's new pose by the step, so it pushes what it meets.
        Vector v;
        double w = 0;
        if (dt > 0) {
            v = (e.pose.position - r.pose.position) / dt;
            w = physics::normalizedAngle(e.pose.angle - r.pose.angle) / dt;
        }
        e.moving = v != Vector{} || w != 0;
        dynamics->setVelocity(r.handle, v, w);
        return;
    }
    if (b.pinned || !samePlace(r.pose, e.pose, kTeleport, kTeleport)) dynamics->setPose(r.handle, e.pose.position, e.pose.angle);
    if (b.velocity != r.velocity || b.angularVelocity != r.angularVelocity) {
        dynamics->setVelocity(r.handle, b.velocity, b.angularVelocity);
        r.velocity = b.velocity;
        r.angularVelocity = b.angularVelocity;
    }
    if (b.isResting != r.resting) dynamics->setAwake(r.handle, !b.isResting);
}

void PhysicsWorld::Impl::finish(Entry& e) {
    Record& r = *e.record;
    PhysicsBody& b = *r.body;
    if (!b.isDynamic) {
        if (e.moving) dynamics->setPose(r.handle, e.pose.position, e.pose.angle);
        keepPose(e);
        return;
    }
    Pose now = e.pose;
    now.position = dynamics->position(r.handle);
    now.angle = e.pose.angle + physics::normalizedAngle(dynamics->angle(r.handle) - e.pose.angle);
    if (b.pinned) {
        now.position = e.pose.position;
        dynamics->setPose(r.handle, now.position, now.angle);
        dynamics->setVelocity(r.handle, {}, dynamics->angularVelocity(r.handle));
    }
    r.velocity = b.velocity = dynamics->velocity(r.handle);
    r.angularVelocity = b.angularVelocity = dynamics->angularVelocity(r.handle);
    r.resting = b.isResting = !dynamics->isAwake(r.handle);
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
    w.touched.clear();
    w.placedDepth = 0;
    w.seen = 0;
    w.walked = 0;
    w.collect(scene, 0);
    std::vector<uint32_t> gone;
    for (auto it = w.records.begin(); w.seen != w.records.size() && it != w.records.end();) {
        if (it->second.seenFrame == w.frame) {
            ++it;
            continue;
        }
        if (it->second.handle) w.dynamics->destroy(it->second.handle);
        gone.push_back(it->second.id);
        w.forget(it->second);
        it = w.records.erase(it);
    }
    // States kept for rigid pairs would outlive a body that left.
    if (!gone.empty()) {
        std::sort(gone.begin(), gone.end());
        for (auto& [body, r] : w.records)
            std::erase_if(r.pairs, [&](const PairState& p) { return std::binary_search(gone.begin(), gone.end(), p.second); });
    }

    double stepDt = std::max(0.0, dt * speed);
    uint32_t pushMask = 0;
    for (const auto& e : w.entries)
        if (e.record->body->isDynamic) pushMask |= e.record->body->collisionBitMask;
    // Parked members the engine would now carry (a dynamic body may be pushed by them) leave.
    if (pushMask != 0)
        for (Rigid* g : w.touched)
            for (size_t i = g->members.size(); i-- > 0;)
                if (const PhysicsBody& b = *g->members[i].record->body; !b.isDynamic && (b.categoryBitMask & pushMask) != 0)
                    w.unparkNow(*g, i);
    for (auto& e : w.entries) w.prepare(e, stepDt, pushMask);
    if (stepDt > 0) w.dynamics->step(stepDt, gravity);
    for (auto& e : w.entries) w.finish(e);
    for (Rigid* g : w.touched)
        for (const Rigid::Member& m : g->members)
            if (m.dynamic) m.record->resting = m.record->body->isResting = !w.dynamics->isAwake(m.record->handle);

    std::vector<Found> found = w.sweep();
    for (auto& e : w.entries) w.park(e);
    if (w.rigids.size() > w.touched.size())
        std::erase_if(w.rigids, [&](const auto& g) { return g.second.frame != w.frame; });
    if (found.empty()) return;
    // Delivery touches nothing of this world: a callback may even end the scene.
    auto delegate = contactDelegate.lock();
    if (!delegate) return;
    for (const auto& f : found) delegate->didBeginContact(f.contact);
}

} // namespace sk
