#pragma once
#include <memory>

#include "Platform/SpriteKit/PhysicsDynamics.h"

namespace backend::box2d {

// The dynamics engine on Box2D, in metres at sk::PhysicsWorld::kPointsPerMetre. The back-ends
// make it for sk::PhysicsWorld; nothing else sees Box2D.
//
// Box2D's world holds the bodies that have fixtures. A body without any (it can collide with
// nothing) is moved by the engine itself, with the very sums Box2D's step does for a body
// alone (the same floats to the bit), so that no world step runs while no body can collide.
class Box2DDynamics : public sk::physics::Dynamics {
public:
    // Where bodies without fixtures are moved: by the engine (the default), or in Box2D's world
    // like the others (what the engine's own sums are checked against).
    enum class LoneBodies { Here, InWorld };

    explicit Box2DDynamics(LoneBodies lone = LoneBodies::Here);
    ~Box2DDynamics() override;
    Box2DDynamics(const Box2DDynamics&) = delete;
    Box2DDynamics& operator=(const Box2DDynamics&) = delete;

    Handle create(const sk::PhysicsBody& body, const sk::physics::Pose& pose, bool fixtures) override;
    void destroy(Handle handle) override;
    void reshape(Handle handle, const sk::PhysicsBody& body, const sk::physics::Pose& pose, bool fixtures) override;
    void applySettings(Handle handle, const sk::PhysicsBody& body) override;
    void setPose(Handle handle, sk::Point position, double angle) override;
    sk::Point position(Handle handle) const override;
    double angle(Handle handle) const override;
    void setVelocity(Handle handle, sk::Vector velocity, double angularVelocity) override;
    sk::Vector velocity(Handle handle) const override;
    double angularVelocity(Handle handle) const override;
    bool isAwake(Handle handle) const override;
    void setAwake(Handle handle, bool awake) override;
    void step(double dt, sk::Vector gravity) override;
    size_t bodyCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend::box2d
