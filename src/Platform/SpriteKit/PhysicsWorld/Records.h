#pragma once
// What the world keeps between steps for each body (Record, in parts by concern), and what a
// step keeps for each body it walks unparked (Entry). What the world's files rely on: a
// record's `chain` is the body's path as the walk last saw it unparked, and `placed.pose` the
// pose that path gave; its span number changes whenever its place relative to its anchor may
// have changed; a parked body has its `parked.group` and no entry; pair states are kept sorted
// by the other body's id.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsDynamics.h"
#include "Platform/SpriteKit/PhysicsWorld/Placed.h"
#include "Platform/SpriteKit/PhysicsWorld/ScenePath.h"

namespace sk::physics::world {

struct ParkedGroup;

// What the last test of a pair found. Until the pair has moved relative to itself by `slack`,
// a test would find the same again.
struct PairState {
    uint32_t second = 0;     // the other body's id (the first is the body that keeps the state)
    uint64_t frame = 0;      // the last step that met the pair
    // The bodies' rigid spans at that step, and whether both were still relative to one node
    // then: while both spans last, the pair has not moved relative to itself since.
    uint64_t firstSpan = 0, secondSpan = 0;
    bool grouped = false;
    bool touching = false;   // at the end of the last test
    double slack = 0;
    Point offset;            // the second body's origin in the first's frame at the last test
    double turn = 0;         // the second body's angle less the first's at the last test
    Pose firstShape, secondShape;  // the bodies' poses at the last test, for their scale and shear
};

struct SweptEnd {
    Pose pose;
    Transform transform;
    double cos, sin;  // of pose.angle
};

// What the step tells the engine about a body, as it was when the body stopped being synced.
struct Settings {
    bool isDynamic, affectedByGravity, allowsRotation, pinned, isResting;
    uint32_t category, contactTest, collision;
    Vector velocity;
    double angularVelocity, density, restitution, friction, linearDamping, angularDamping;

    static Settings of(const PhysicsBody& b) {
        return {b.isDynamic,        b.affectedByGravity,   b.allowsRotation, b.pinned,      b.isResting,
                b.categoryBitMask,  b.contactTestBitMask,  b.collisionBitMask, b.velocity,  b.angularVelocity,
                b.density,          b.restitution,         b.friction,       b.linearDamping, b.angularDamping};
    }
    bool operator==(const Settings&) const = default;
};

// Parking's part of a record (Parking.h). A parked body is a steady member of a group that
// nothing in the engine moves: its pose is its anchor's transform times its links below the
// anchor, worked out only where a test needs it. What the walk reads of it at each step comes
// first.
struct Parked {
    ParkedGroup* group = nullptr;  // while parked
    size_t held = 0;               // links below the anchor, copied into `below`
    std::array<NodePlace, 3> below{};
    Settings with{};               // its settings when parked (a change unparks it)
    double anchorShape[3] = {};    // the anchor's scene scale and shear when parked
    // In the anchor's coordinates: the centre of a circle around its shapes, that circle's
    // radius, and how far its origin and centre are from the anchor's origin and its own origin.
    Point centre;
    double radius = 0, wander = 0;
    Transform anchorScene;  // the anchor's scene transform at the last step that worked it out
};

// A parked member's sweep, worked out by the first test that needs it in a step.
struct MemberSweep {
    uint64_t frame = 0;  // that step
    size_t index = 0;    // its place in that step's sweep list
    Bounds bounds;       // its box
    SweptEnd end{};      // where it ended
};

// What the checks in an anchor's frame need of a body: the box of its shapes in its own
// coordinates (they never change) and, parked, its place in its anchor's coordinates for the
// span `span`: inverted, with its least stretch and its origin's distance from the anchor's;
// its origin and its shape box's corners there, the largest of the corners' coordinates, and
// the box's sides' normals with the corners' extent along each.
struct LocalPlace {
    uint64_t span = 0;
    Bounds shapeBox;
    Transform inverse;
    double least = 0, offset = 0;
    Point origin;
    std::array<Point, 4> corners;
    double far = 0;
    std::array<Point, 2> normals;
    std::array<double, 2> lo, hi;
};

// The engine's part: its handle, and what it was last given or read.
struct EngineSide {
    physics::Dynamics::Handle handle = nullptr;
    bool fixtures = false;  // the engine has its shapes (it can collide with something)
    Vector velocity;        // dynamic bodies
    double angularVelocity = 0;
    bool resting = false;
};

// Where its node put it when it was last walked unparked, with `chain` then: while the path's
// nodes are placed as in `chain`, it is the same to the bit, so it is not worked out again.
struct Placement {
    bool known = false;
    Transform parent;  // the parent's scene transform
    Pose pose;
    double cos = 1, sin = 0;  // of pose.angle
};

struct Record {
    // The walk's part; with `parked`, all it reads of a parked body at each step, side by side.
    PhysicsBodyPtr body;
    uint64_t seenFrame = 0;
    // Rigid grouping. A span is a run of steps through which the body's pose relative to its
    // anchor (a node on its path, or the scene) and its scene scale and shear stay exactly the
    // same; a new span starts when that changes or the anchor is chosen anew. Bodies steady in
    // one anchor's span move as one piece, so their pairs need no test.
    const Node* anchor = nullptr;     // null: chosen at the next step
    size_t anchorDepth = 0;
    std::vector<Link> chain;          // the path's nodes at depths 1... to the body's, last step
    uint64_t span = 0, lastSpan = 0;  // the span now, and at the end of the last step
    bool steady = false;              // the span went on through this step
    Parked parked;

    uint32_t id = 0;  // bodies are numbered as they join: the pair cache's key
    EngineSide engine;
    // Where the last step left it: its scene pose, and where the last sweep left it.
    Pose pose;
    bool poseTrig = false;  // poseCos and poseSin hold the cosine and sine of pose.angle
    double poseCos = 1, poseSin = 0;
    std::optional<SweptEnd> sweptTo;
    bool sweptToTrig = true;  // sweptTo's transform, cos and sin are worked out (else only its pose)
    Point centre;  // a circle around the body's shapes, in its node's coordinates
    double radius = 0;
    std::vector<PairState> pairs;  // with bodies that joined later, met at the last step or this one, by id
    Placement placed;
    MemberSweep member;
    std::unique_ptr<LocalPlace> local;  // made when a check first needs it (kept apart from the walk's lines)
};

struct Entry {
    Record* record;
    Node* node;
    Transform parent;  // the parent's scene transform
    bool hasParent;
    Pose pose;         // the node's scene pose before the step
    bool moving = false;  // kinematic body given a velocity for this step
    double cos = 1, sin = 0;  // of pose.angle
    size_t order = 0;     // the body's place in the walk
};

} // namespace sk::physics::world
