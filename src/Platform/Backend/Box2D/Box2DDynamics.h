#pragma once
#include <memory>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"

class b2Body;

namespace sk {
class PhysicsBody;
}

namespace sk::box2d {

// The dynamics engine behind sk::PhysicsWorld. It integrates velocities under gravity and
// resolves collisions between pairs whose collision masks ask for it; it reports nothing
// (contacts are found by the world's own sweep). Everything here is in scene points and
// radians; the engine runs in metres at 150 points per metre.
//
// Non-dynamic bodies are kinematic: they push dynamic ones and are never pushed.
class Dynamics {
public:
    using Handle = b2Body*;

    Dynamics();
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    // Creates a body placed at pose (its scale-shear part shapes the fixtures) with the
    // body's settings, velocity included. A body that can collide with nothing needs no
    // fixtures: it is only integrated.
    Handle create(const PhysicsBody& body, const physics::Pose& pose, bool fixtures);
    void destroy(Handle handle);

    // Rebuilds the fixtures (or drops them) for a new scale-shear part of the pose.
    void reshape(Handle handle, const PhysicsBody& body, const physics::Pose& pose, bool fixtures);
    // Brings type, masks, gravity, rotation, damping and material up to the body's values.
    void applySettings(Handle handle, const PhysicsBody& body);

    void setPose(Handle handle, Point position, double angle);
    Point position(Handle handle) const;
    double angle(Handle handle) const;
    void setVelocity(Handle handle, Vector velocity, double angularVelocity);
    Vector velocity(Handle handle) const;
    double angularVelocity(Handle handle) const;
    bool isAwake(Handle handle) const;
    void setAwake(Handle handle, bool awake);

    // Gravity in metres per second squared.
    void step(double dt, Vector gravity);

    size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sk::box2d
