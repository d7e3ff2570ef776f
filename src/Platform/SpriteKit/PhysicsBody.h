#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Path.h"
#include "Platform/SpriteKit/PhysicsGeometry.h"

namespace sk {

class Node;

// A physics body hung on a node (Node::physicsBody). Shapes are in the node's coordinates,
// in points; the node's scene transform (scale included) places them. The body joins the
// scene's physics world at the next step that finds its node in the presented tree, and
// leaves it when the node leaves the tree or loses the body.
//
// Units: points, points per second, radians per second; mass in kilograms and density in
// kilograms per square metre at 150 points per metre.
//
// Non-dynamic bodies follow their node. Dynamic bodies are simulated in scene space and
// written back into their node; moving the node (or an ancestor) moves the body with it.
class PhysicsBody {
    // The world's bookkeeping, first: the physics step reads it with the settings below.
    std::weak_ptr<Node> node_;
    // node_ as a plain pointer, to tell a new node cheaply. Cleared when the body leaves that
    // node's slot (or the node goes), so while it is set the node it names is node_, alive.
    const Node* nodeSeen_ = nullptr;
    // The world that keeps this body and its entry there (PhysicsWorld's own record).
    const void* world_ = nullptr;
    void* record_ = nullptr;

public:
    static std::shared_ptr<PhysicsBody> circle(double radius, Point center = {});
    static std::shared_ptr<PhysicsBody> rectangle(Size size, Point center = {});
    // A closed outline (the closing point need not repeat the first), concave allowed. An
    // outline without area gives a body without shape, which touches nothing.
    static std::shared_ptr<PhysicsBody> polygon(const std::vector<Point>& outline);
    // The outline of the path's first subpath.
    static std::shared_ptr<PhysicsBody> polygon(const Path& path);

    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // A pair is reported when (A.contactTest & B.category) or (B.contactTest & A.category).
    // A dynamic body is pushed by B only when (collision & B.category) != 0; a pair of dynamic
    // bodies pushes each other only when both ask.
    uint32_t categoryBitMask = 0xFFFFFFFF;
    uint32_t contactTestBitMask = 0;
    uint32_t collisionBitMask = 0xFFFFFFFF;

    bool isDynamic = true;
    bool affectedByGravity = true;
    bool allowsRotation = true;
    bool pinned = false;                         // a dynamic body keeps its node's position
    bool usesPreciseCollisionDetection = false;  // accepted; every step sweeps fast bodies
    bool isResting = false;                      // read after each step; setting true puts it to sleep

    // Dynamic bodies: read back after every step; set at any time.
    Vector velocity;
    double angularVelocity = 0;

    double density = 1;
    double restitution = 0.2;
    double friction = 0.2;
    double linearDamping = 0.1;
    double angularDamping = 0.1;

    // Area of the shape (node scale not applied), in square metres.
    double area() const;
    double mass() const { return density * area(); }
    // Sets the density that gives this mass; a body without area keeps its density.
    void setMass(double kilograms);

    // The node carrying the body, once a step has seen it there; null when it no longer does.
    std::shared_ptr<Node> node() const;

    const std::vector<physics::Polygon>& polygons() const { return polygons_; }
    const std::vector<physics::Circle>& circles() const { return circles_; }
    // Distance of the farthest shape point from the node's origin (node units).
    double boundingRadius() const { return boundingRadius_; }

private:
    friend class PhysicsWorld;
    friend class BodySlot;  // clears nodeSeen_
    void setShapes(std::vector<physics::Polygon> polygons, std::vector<physics::Circle> circles);

    std::vector<physics::Polygon> polygons_;
    std::vector<physics::Circle> circles_;
    double boundingRadius_ = 0;
};

using PhysicsBodyPtr = std::shared_ptr<PhysicsBody>;

} // namespace sk
