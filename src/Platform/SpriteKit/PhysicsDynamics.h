#pragma once
#include <cstddef>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"

namespace sk {
class PhysicsBody;
}

namespace sk::physics {

struct EngineBody;  // a body as the engine keeps it

// The dynamics engine behind sk::PhysicsWorld, made by the back-end (sk::Backend). It
// integrates velocities under gravity and resolves collisions between pairs whose collision
// masks ask for it; it reports nothing (contacts are found by the world's own sweep).
// Everything here is in scene points and radians.
//
// Non-dynamic bodies are kinematic: they push dynamic ones and are never pushed.
class Dynamics {
public:
    using Handle = EngineBody*;

    virtual ~Dynamics() = default;

    // Creates a body placed at pose (its scale-shear part shapes the fixtures) with the
    // body's settings, velocity included. A body that can collide with nothing needs no
    // fixtures: it is only integrated.
    virtual Handle create(const PhysicsBody& body, const Pose& pose, bool fixtures) = 0;
    virtual void destroy(Handle handle) = 0;

    // Rebuilds the fixtures (or drops them) for a new scale-shear part of the pose.
    virtual void reshape(Handle handle, const PhysicsBody& body, const Pose& pose, bool fixtures) = 0;
    // Brings type, masks, gravity, rotation, damping and material up to the body's values.
    virtual void applySettings(Handle handle, const PhysicsBody& body) = 0;

    virtual void setPose(Handle handle, Point position, double angle) = 0;
    virtual Point position(Handle handle) const = 0;
    virtual double angle(Handle handle) const = 0;
    virtual void setVelocity(Handle handle, Vector velocity, double angularVelocity) = 0;
    virtual Vector velocity(Handle handle) const = 0;
    virtual double angularVelocity(Handle handle) const = 0;
    virtual bool isAwake(Handle handle) const = 0;
    virtual void setAwake(Handle handle, bool awake) = 0;

    // Gravity in metres per second squared.
    virtual void step(double dt, Vector gravity) = 0;

    virtual size_t bodyCount() const = 0;
};

} // namespace sk::physics
