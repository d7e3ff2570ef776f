#pragma once
#include <functional>
#include <memory>

#include "Platform/Core/Geometry.h"

namespace sk {

class Scene;
class PhysicsBody;
class Node;

struct PhysicsContact {
    std::shared_ptr<PhysicsBody> bodyA, bodyB;
    std::shared_ptr<Node> nodeA, nodeB;  // the bodies' nodes when the contact was found
    Point contactPoint;                  // scene coordinates
};

class PhysicsContactDelegate {
public:
    virtual ~PhysicsContactDelegate() = default;
    virtual void didBeginContact(const PhysicsContact& contact) = 0;
};

// The scene's physics: gravity in metres per second squared at 150 points per metre.
//
// One step (simulate) does, in order: find every body in the scene's tree (bodies join and
// leave here), move non-dynamic bodies to their node's scene transform and dynamic bodies
// to theirs when the node was moved, integrate dynamic bodies (dt x speed) and write them
// back into their nodes, sweep every reportable pair from its pose at the previous step to
// its pose now (a pair that moves fast relative to itself in several sub-steps, so nothing
// passes through; bodies turning together in one), then deliver
// the begin-contacts of the step, earliest first. Callbacks may remove or re-parent nodes
// and clear bodies; such changes take effect at the next step.
class PhysicsWorld {
public:
    static constexpr double kPointsPerMetre = 150.0;
    // Largest distance (points) a body moves relative to the other body of a pair between two
    // overlap tests of a sweep.
    static constexpr double kSweepStep = 4.0;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector gravity{0, -9.8};
    double speed = 1;
    std::weak_ptr<PhysicsContactDelegate> contactDelegate;

    // One step of dt seconds for every body in the scene's tree, then the begin-contact
    // callbacks of the step.
    void simulate(Scene& scene, double dt);

    // Bodies in the world after the last step.
    size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sk
