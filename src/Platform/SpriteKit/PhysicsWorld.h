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
    std::shared_ptr<Node> nodeA, nodeB;  // may be null if a node went away
    Point contactPoint;                  // scene coordinates
};

class PhysicsContactDelegate {
public:
    virtual ~PhysicsContactDelegate() = default;
    virtual void didBeginContact(const PhysicsContact& contact) = 0;
};

// The scene's physics: gravity in metres per second squared at 150 points per metre.
class PhysicsWorld {
public:
    static constexpr double kPointsPerMetre = 150.0;

    PhysicsWorld();
    ~PhysicsWorld();

    Vector gravity{0, -9.8};
    double speed = 1;
    std::weak_ptr<PhysicsContactDelegate> contactDelegate;

    // One step of dt seconds for every body in the scene's tree, then the begin-contact
    // callbacks of the step.
    void simulate(Scene& scene, double dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sk
