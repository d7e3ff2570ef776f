#pragma once
// What the world keeps between steps for each body (Record) and for each group of bodies parked
// on one anchor (Rigid), and what a step keeps for each body it walks unparked (Entry). What the
// world's files rely on: a record's `chain` is the body's path as the walk last saw it unparked,
// and `placedPose` the pose that path gave; its span number changes whenever its place relative
// to its anchor may have changed; a parked body has its `rigid` and no entry; pair states are
// kept sorted by the other body's id.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsDynamics.h"
#include "Platform/SpriteKit/PhysicsWorld/Margins.h"
#include "Platform/SpriteKit/PhysicsWorld/Placed.h"

namespace sk::physics::world {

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

// A node and the fields that place it in its parent, as a step saw them.
struct NodePlace {
    const Node* node;
    Point position;
    double zRotation, xScale, yScale;

    static NodePlace of(const Node& n) { return {&n, n.position, n.zRotation, n.xScale, n.yScale}; }
    // The same node, placed the same way (the fields give the transform, so no trigonometry).
    bool same(const Node& n) const {
        return node == &n && position == n.position && zRotation == n.zRotation && xScale == n.xScale &&
               yScale == n.yScale;
    }
};

// A node on a body's path and the transform its placement gives, as the last step saw them.
struct Link : NodePlace {
    Transform local;

    // The same node turned and scaled the same to the bit: its local transform now is `local`
    // at its position now (rotation and scale alone give the rest).
    bool turnedAndScaledAs(const Node& n) const {
        return node == &n && std::bit_cast<uint64_t>(zRotation) == std::bit_cast<uint64_t>(n.zRotation) &&
               std::bit_cast<uint64_t>(xScale) == std::bit_cast<uint64_t>(n.xScale) &&
               std::bit_cast<uint64_t>(yScale) == std::bit_cast<uint64_t>(n.yScale);
    }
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

struct Rigid;

// What the sweep's checks in an anchor's frame need of a body: the box of its shapes in its own
// coordinates (they never change) and, parked, its place in its anchor's coordinates, worked
// out once a span (`span`): inverted, with that place's least stretch and its origin's distance
// from the anchor's.
struct LocalPlace {
    uint64_t span = 0;
    Bounds shapeBox;
    Transform inverse;
    double least = 0, offset = 0;

    // Parked: its origin and its shape box's corners in the anchor's coordinates, the largest of
    // the corners' coordinates, and the box's sides' normals there with the corners' extent along
    // each.
    Point origin;
    std::array<Point, 4> corners;
    double far = 0;
    std::array<Point, 2> normals;
    std::array<double, 2> lo, hi;
};

// A swept body's shape box seen from a turning group's anchor at both ends of the step, for the
// check of its pairs with the group's members: its corners (the first four at the start) and the
// largest of their coordinates; the normals (any length) to its travel there and to its box's
// sides at both ends, their lengths and the corners' extent along each; and the part of its
// path's bend there (see missesMember) that its own turn relative to the anchor and its
// reshaping make, in scene units.
struct SeenFromAnchor {
    std::array<Point, 8> corners;
    double far = 0;
    std::array<Point, 5> axes;
    std::array<double, 5> length, lo, hi;
    double turnBend = 0;
};

// The least and most of the points' projections onto n (times n's length).
template <size_t N>
void extentAlong(Point n, const std::array<Point, N>& points, double& lo, double& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (Point p : points) {
        const double v = n.x * p.x + n.y * p.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

struct Record {
    // What the walk reads of a parked body at each step comes first, side by side.
    PhysicsBodyPtr body;
    uint64_t seenFrame = 0;
    // Parked: a steady member of a rigid group that nothing in the engine moves. Its pose is not
    // worked out at each step nor given to the engine: it is the group's anchor transform times
    // the chain's links below the anchor, worked out only where a test needs it. `pose`,
    // `sweptTo` and the engine's pose are brought up to date when it leaves.
    Rigid* rigid = nullptr;           // its group while parked
    size_t held = 0;                  // links below the anchor, copied into `below` for the check
    std::array<NodePlace, 3> below{};
    // Rigid grouping. A span is a run of steps through which the body's pose relative to its
    // anchor (a node on its path, or the scene) and its scene scale and shear stay exactly the
    // same; a new span starts when that changes or the anchor is chosen anew. Bodies steady in
    // one anchor's span move as one piece, so their pairs need no test.
    const Node* anchor = nullptr;     // null: chosen at the next step
    size_t anchorDepth = 0;
    std::vector<Link> chain;          // the path's nodes at depths 1... to the body's, last step
    uint64_t span = 0, lastSpan = 0;  // the span now, and at the end of the last step
    bool steady = false;              // the span went on through this step
    Settings parkedWith{};            // the body's settings when parked (a change unparks it)
    double anchorShape[3] = {};       // the anchor's scene scale and shear when parked
    // In the anchor's coordinates: the centre of a circle around its shapes, that circle's radius,
    // and how far its origin and centre are from the anchor's origin and its own origin.
    Point parkedCentre;
    double parkedRadius = 0, parkedWander = 0;

    physics::Dynamics::Handle handle = nullptr;
    uint32_t id = 0;
    Pose pose;            // scene pose at the end of the last step
    bool poseTrig = false;  // poseCos and poseSin hold the cosine and sine of pose.angle
    double poseCos = 1, poseSin = 0;
    std::optional<SweptEnd> sweptTo;  // where the last sweep left the body
    bool sweptToTrig = true;          // sweptTo's transform, cos and sin are worked out (else only its pose)
    bool fixtures = false;  // the engine has its shapes (it can collide with something)
    Vector velocity;      // as last given to or read from the engine (dynamic bodies)
    double angularVelocity = 0;
    bool resting = false;
    Point centre;         // a circle around the body's shapes, in its node's coordinates
    double radius = 0;
    std::vector<PairState> pairs;  // with bodies that joined later, met at the last step or this one, by id
    Transform anchorScene;            // the anchor's scene transform at the last step it was worked out
    uint64_t sweptFrame = 0;          // the step that worked out its sweep while parked
    size_t sweptIndex = 0;            // ...its place in the step's sweep list
    Bounds sweptBounds;               // ...and its box
    SweptEnd parkedEnd{};             // where that sweep ended
    uint64_t parkedEndFrame = 0;

    // For the sweep's check in its anchor's frame, once it has been needed (kept apart, so that
    // the record stays small for the walk).
    std::unique_ptr<LocalPlace> local;

    // Where its node put it when it was last walked unparked, with `chain` then: while the path's
    // nodes are placed as in `chain`, it is the same to the bit, so it is not worked out again.
    bool placedKnown = false;
    Transform placedParent;  // the parent's scene transform
    Pose placedPose;
    double placedCos = 1, placedSin = 0;  // of placedPose.angle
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

// Bodies parked relative to one anchor node this step.
struct Rigid {
    struct Member {
        size_t order;  // in the walk
        Node* node;
        Record* record;
        Point centre;  // Record::parkedCentre and the rest, copied for the scan
        double radius, wander;
        uint32_t category, contactTest;
        // The engine says when it comes to rest: dynamic and awake when parked. (Parked, it has
        // no shapes in the engine and is given nothing, so nothing wakes it there: parked at
        // rest, it stays so.)
        bool dynamic;
        // Worked out with the group's bounds: extentOf() for it, and that over the least stretch
        // times the square root of 2 (how far its circle reaches in the anchor's frame).
        double extent = 0, localReach = 0;
    };
    const Node* anchor = nullptr;
    uint64_t frame = 0, beforeFrame = 0;  // the steps of `scene` and `before`
    Transform scene, before;              // the anchor's scene transform then
    Pose pose, beforePose;                // the same, as poses
    double cos = 1, sin = 0;              // of pose.angle
    std::vector<Member> members;          // this step's
    uint32_t categories = 0, contactTests = 0;  // of every member
    // Worked out at the step's first test against the group (boundsFrame).
    uint64_t boundsFrame = 0;
    Transform inverse;              // of `scene`
    double most = 0, least = 0;     // largest and smallest stretch of `scene`
    double move = 0, turn = 0;      // the anchor's travel and turn during the step
    Point centre;                   // members' centres lie within `spread` of it (anchor coordinates)
    double spread = 0, radiusMost = 0, wanderMost = 0;
    double margin = 0;              // points, for rounding
    // The members' centres, radii and wanders that `centre` to `wanderMost` were worked out for:
    // members parked alike give the same again.
    std::vector<std::array<double, 4>> spanned;

    // The first of its sub-step grids of anchor poses (inverted) at the step atFrame, or -1.
    uint64_t atFrame = 0;
    int grids = -1;

    Transform beforeInverse;  // of `before`, worked out with the bounds
};

// The same transform to the bit: whatever is worked out from one is the same from the other.
inline bool sameBits(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof(Transform)) == 0; }

inline bool samePlace(const Pose& a, const Pose& b, double distance, double turn) {
    return norm(a.position - b.position) <= distance && std::abs(physics::normalizedAngle(a.angle - b.angle)) <= turn;
}

inline bool sameShape(const Pose& a, const Pose& b) {
    return std::abs(a.xScale - b.xScale) <= kShapeRounding && std::abs(a.yScale - b.yScale) <= kShapeRounding &&
           std::abs(a.shear - b.shear) <= kShapeRounding;
}

// How far apart the scale-shear parts of two poses are (the norm of their difference).
inline double shapeChange(const Pose& a, const Pose& b) {
    const double dx = a.xScale - b.xScale, dy = a.yScale - b.yScale, ds = a.shear - b.shear;
    if (dx == 0 && dy == 0 && ds == 0) return 0;  // what the square root of the sum gives
    return std::sqrt(std::pow(dx, 2) + std::pow(dy, 2) + std::pow(ds, 2));
}

// Largest stretch of the scale-shear part (its largest singular value).
inline double shapeNorm(const Pose& p) {
    double t = p.xScale * p.xScale + p.yScale * p.yScale + p.shear * p.shear;
    double d = p.xScale * p.yScale;
    return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * d * d))) / 2);
}

// Largest and smallest stretch of a transform's linear part (its singular values).
inline void stretchesOf(const Transform& t, double& most, double& least) {
    const double tr = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d, det = t.a * t.d - t.b * t.c;
    most = std::sqrt((tr + std::sqrt(std::max(0.0, tr * tr - 4 * det * det))) / 2);
    least = most > 0 ? std::abs(det) / most : 0;
}

// v seen from a frame turned by the angle of the given cosine and sine.
inline Point offsetOf(Point v, double cs, double sn) { return {cs * v.x + sn * v.y, cs * v.y - sn * v.x}; }

} // namespace sk::physics::world
