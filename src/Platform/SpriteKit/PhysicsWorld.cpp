#include "Platform/SpriteKit/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <limits>
#include <numbers>
#include <vector>

#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/PhysicsDynamics.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

using physics::Pose;

namespace {

constexpr int kMaxSubSteps = 64;
constexpr double kTeleport = 1e-7;   // points: a node moved by more than this moves its body
constexpr double kDrift = 1e-3;      // points: the engine moved a body by more than this
constexpr double kTurn = 1e-6;       // radians, the same for rotation
constexpr double kShapeRounding = 1e-12;  // relative: an anchor's scale and shear kept but for rounding
constexpr double kMostParkedStretch = 1e3;  // a body scaled more than this in its anchor is not parked
constexpr double kSlackMargin = 1e-6;  // points: a pair is settled without a test this far from a change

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

// An axis-aligned box in scene space; boxes that touch overlap.
struct Bounds {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;

    bool overlaps(const Bounds& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    void add(const Bounds& o) {
        minX = std::min(minX, o.minX);
        maxX = std::max(maxX, o.maxX);
        minY = std::min(minY, o.minY);
        maxY = std::max(maxY, o.maxY);
    }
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

double norm(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

bool samePlace(const Pose& a, const Pose& b, double distance, double turn) {
    return norm(a.position - b.position) <= distance && std::abs(physics::normalizedAngle(a.angle - b.angle)) <= turn;
}

bool sameShape(const Pose& a, const Pose& b) {
    return std::abs(a.xScale - b.xScale) <= 1e-9 && std::abs(a.yScale - b.yScale) <= 1e-9 && std::abs(a.shear - b.shear) <= 1e-9;
}

// How far apart the scale-shear parts of two poses are (the norm of their difference).
double shapeChange(const Pose& a, const Pose& b) {
    const double dx = a.xScale - b.xScale, dy = a.yScale - b.yScale, ds = a.shear - b.shear;
    if (dx == 0 && dy == 0 && ds == 0) return 0;  // what the square root of the sum gives
    return std::sqrt(std::pow(dx, 2) + std::pow(dy, 2) + std::pow(ds, 2));
}

// Largest stretch of the scale-shear part (its largest singular value).
double shapeNorm(const Pose& p) {
    double t = p.xScale * p.xScale + p.yScale * p.yScale + p.shear * p.shear;
    double d = p.xScale * p.yScale;
    return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * d * d))) / 2);
}

// Largest and smallest stretch of a transform's linear part (its singular values).
void stretchesOf(const Transform& t, double& most, double& least) {
    const double tr = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d, det = t.a * t.d - t.b * t.c;
    most = std::sqrt((tr + std::sqrt(std::max(0.0, tr * tr - 4 * det * det))) / 2);
    least = most > 0 ? std::abs(det) / most : 0;
}

Bounds boundsOf(const physics::Circle& c) {
    return {c.center.x - c.radius, c.center.x + c.radius, c.center.y - c.radius, c.center.y + c.radius};
}

// Corner i (0-3) of a box: bit 0 picks the right side, bit 1 the top.
Point cornerOf(const Bounds& box, size_t i) { return {i & 1 ? box.maxX : box.minX, i & 2 ? box.maxY : box.minY}; }

// The box of a body's shapes in its own coordinates (empty, min over max, without shapes).
Bounds shapeBoxOf(const PhysicsBody& body) {
    Bounds box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const auto& piece : body.polygons())
        for (Point q : piece) box.add({q.x, q.x, q.y, q.y});
    for (const auto& c : body.circles()) box.add(boundsOf(c));
    return box;
}

// A body's shapes placed in scene space, each with its box: shapes whose boxes do not meet
// cannot touch, so most pairs are settled without an overlap test.
struct Placed {
    std::vector<physics::Polygon> polygons;
    std::vector<Bounds> polygonBounds;
    std::vector<physics::Circle> circles;
    Bounds bounds;  // of every shape; meaningless without shapes

    void place(const PhysicsBody& body, const Transform& t) {
        bool mirrored = t.a * t.d - t.b * t.c < 0;
        double radiusScale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
        bool first = true;
        auto include = [&](const Bounds& b) {
            if (first) bounds = b;
            else bounds.add(b);
            first = false;
        };
        polygons.resize(body.polygons().size());
        polygonBounds.resize(polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i) {
            const auto& src = body.polygons()[i];
            auto& dst = polygons[i];
            dst.resize(src.size());
            Bounds& box = polygonBounds[i];
            for (size_t k = 0; k < src.size(); ++k) {
                Point p = dst[k] = t.apply(src[k]);
                if (k == 0) box = {p.x, p.x, p.y, p.y};
                else box.add({p.x, p.x, p.y, p.y});
            }
            if (mirrored) std::reverse(dst.begin(), dst.end());
            if (!src.empty()) include(box);
        }
        circles.resize(body.circles().size());
        for (size_t i = 0; i < circles.size(); ++i) {
            circles[i] = {t.apply(body.circles()[i].center), body.circles()[i].radius * radiusScale};
            include(boundsOf(circles[i]));
        }
    }
};

// Calls f(boxA, boxB, shapeA, shapeB) for every pair of a piece of a and a piece of b, in one
// order: polygons of a with polygons then circles of b, then circles of a the same way.
template <class F>
void eachPiecePair(const Placed& a, const Placed& b, F&& f) {
    for (size_t i = 0; i < a.polygons.size(); ++i) {
        for (size_t j = 0; j < b.polygons.size(); ++j) f(a.polygonBounds[i], b.polygonBounds[j], a.polygons[i], b.polygons[j]);
        for (const auto& cb : b.circles) f(a.polygonBounds[i], boundsOf(cb), a.polygons[i], cb);
    }
    for (const auto& ca : a.circles) {
        for (size_t j = 0; j < b.polygons.size(); ++j) f(boundsOf(ca), b.polygonBounds[j], ca, b.polygons[j]);
        for (const auto& cb : b.circles) f(boundsOf(ca), boundsOf(cb), ca, cb);
    }
}

// The centre of the overlapping pieces, or nothing when the shapes do not touch.
std::optional<Point> touch(const Placed& a, const Placed& b) {
    if (!a.bounds.overlaps(b.bounds)) return std::nullopt;
    Point sum;
    int count = 0;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (!p.overlaps(q)) return;
        if (auto point = physics::overlap(pa, pb)) {
            sum += *point;
            ++count;
        }
    });
    if (count == 0) return std::nullopt;
    return sum / double(count);
}

// Whether two pieces overlap: touch() without its contact point (the same test).
bool pieceOverlaps(const physics::Polygon& a, const physics::Polygon& b) { return physics::overlaps(a, b); }
bool pieceOverlaps(const physics::Circle& a, const physics::Polygon& b) { return physics::overlaps(a, b); }
bool pieceOverlaps(const physics::Polygon& a, const physics::Circle& b) { return physics::overlaps(b, a); }
bool pieceOverlaps(const physics::Circle& a, const physics::Circle& b) {
    return (b.center - a.center).length() <= a.radius + b.radius;
}

// Whether touch() would find a point.
bool touches(const Placed& a, const Placed& b) {
    if (!a.bounds.overlaps(b.bounds)) return false;
    bool hit = false;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (!hit && p.overlaps(q) && pieceOverlaps(pa, pb)) hit = true;
    });
    return hit;
}

// A circle around every shape of a body, in its node's coordinates.
void enclose(const PhysicsBody& body, Point& centre, double& radius) {
    Bounds box = shapeBoxOf(body);
    if (box.minX > box.maxX) box = {};  // no shapes: a point at the origin
    centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    radius = 0;
    for (const auto& p : body.polygons())
        for (Point q : p) radius = std::max(radius, norm(q - centre));
    for (const auto& c : body.circles()) radius = std::max(radius, norm(c.center - centre) + c.radius);
}

// One body's travel during the step, for the sweep.
struct Swept {
    Record* record;
    Node* node;
    size_t order;
    Pose from, to;
    Transform toTransform;  // `to` as a transform
    double cosFrom, sinFrom, cosTo, sinTo;  // of the two angles
    double size = 0;         // the body's bounding radius, unscaled
    double reach = 0;        // no shape point is farther than this from the body's origin
    double motion = 0;       // no shape point travels farther than this
    double turn = 0;         // radians turned during the step
    double shapeMotion = 0;  // the part of `motion` that comes from a change of scale or shear
    // The shapes stay within `radius` of a centre that goes from centreFrom to centreTo, never
    // farther from the straight line between them than centreTurn x 2t(1 - t) at time t (the
    // part of its travel that comes from turning and reshaping).
    Point centreFrom, centreTo;
    double radius = 0, centreTurn = 0;
    uint32_t category = 0, contactTest = 0;
    int grids = -1;          // the first of its sub-step grids in the step's placements, or -1
};

// Where a body may be during the step.
struct Box {
    Bounds bounds;
    size_t index;  // into the swept list
    uint32_t category, contactTest;
    const Node* group;  // the anchor of a body steady in its span, else null
};

// Bodies with the same category and contact-test masks and group: a kind meets another when
// either tests the other's category, so pairs of kinds that never report are not even looked
// at; kinds of one rigid group do not meet.
struct Kind {
    uint32_t category, contactTest;
    const Node* group;
    std::vector<size_t> partners;  // kinds it meets, itself included when it meets itself
    std::vector<size_t> active;    // boxes (by sorted place) whose x-range may reach the next box
    uint64_t lastFrame = 0;        // the last step with a box of this kind
};

// No shape point of b moves farther than this relative to a during the step (seen from a's
// origin and rotation). Both poses are interpolated linearly, so the rate at which b's points
// move in a's frame is largest at one end of the step.
double relativeMotion(const Swept& a, const Swept& b) {
    Point d0 = b.from.position - a.from.position;
    Point d1 = b.to.position - a.to.position;
    Point dd = d1 - d0;
    auto drift = [&](Point d) { return norm(dd - Point{-d.y, d.x} * a.turn); };
    return std::max(drift(d0), drift(d1)) + std::abs(b.turn - a.turn) * b.reach + a.shapeMotion + b.shapeMotion;
}

// v seen from a frame turned by the angle of the given cosine and sine.
Point offsetOf(Point v, double cs, double sn) { return {cs * v.x + sn * v.y, cs * v.y - sn * v.x}; }

// How far two placed bodies can move relative to each other without a test finding them
// otherwise: apart, the least distance between them; touching, the depth of their deepest
// overlap.
double separation(const Placed& a, const Placed& b) {
    auto gap = [](const Bounds& p, const Bounds& q) {
        return std::max({p.minX - q.maxX, q.minX - p.maxX, p.minY - q.maxY, q.minY - p.maxY});
    };
    if (!a.bounds.overlaps(b.bounds)) return gap(a.bounds, b.bounds);
    double least = std::numeric_limits<double>::infinity();
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        least = std::min(least, p.overlaps(q) ? physics::separation(pa, pb) : gap(p, q));
    });
    return least;
}

double depth(const Placed& a, const Placed& b) {
    double most = 0;
    eachPiecePair(a, b, [&](const Bounds& p, const Bounds& q, const auto& pa, const auto& pb) {
        if (p.overlaps(q)) most = std::max(most, physics::depth(pa, pb));
    });
    return most;
}

struct Found {
    double time;  // fraction of the step at which the pair first touched
    size_t orderA, orderB;
    PhysicsContact contact;
};

} // namespace

struct PhysicsWorld::Impl {
    std::unique_ptr<physics::Dynamics> dynamics = Backend::current().makeDynamics();
    std::unordered_map<const PhysicsBody*, Record> records;
    uint64_t frame = 0;
    uint32_t nextId = 1;
    uint64_t nextSpan = 1;
    std::vector<Entry> entries;
    std::vector<Swept> swept;
    std::vector<Box> boxes;
    std::vector<size_t> boxKinds;  // each sorted box's kind
    std::vector<Kind> kinds;
    // Placements of the current step, and anchors' poses at its sub-steps. Both are found by
    // sub-step: each count of sub-steps a body's pairs (or a group's members' pairs) are tested
    // at gets a grid of slots (the first that count), and a time belongs to the first of the
    // body's grids it falls on, so that it is worked out once.
    struct Grid {
        int steps;
        size_t base;  // its slots: slots[base, base + steps]
        int next;     // the body's next grid, or -1
    };
    std::vector<Placed> cache;
    std::vector<Grid> grids;
    std::vector<int> slots;  // indices into `cache` or `anchorInverses`, -1 where none yet
    std::vector<Transform> anchorInverses;
    size_t cacheUsed = 0;
    std::unordered_map<const Node*, Rigid> rigids;  // by anchor
    std::vector<Rigid*> touched;  // groups with their anchor's transform worked out this step
    size_t seen = 0;              // records seen this step
    size_t walked = 0;            // bodies found by the walk so far this step

    // The walk's path from the root: scene transforms are worked out only for the nodes above a
    // body (most of the tree has none), and kept while the walk stays below them.
    struct PathStep {
        Node* node;
        Transform local, scene;
    };
    std::vector<PathStep> path;
    size_t placedDepth = 0;  // path[0, placedDepth) hold their scene transforms

    const Transform& sceneTransformAt(size_t depth) {
        for (; placedDepth <= depth; ++placedDepth) {
            PathStep& step = path[placedDepth];
            if (placedDepth == 0) {
                step.local = step.scene = Transform::identity();
            } else {
                step.local = step.node->localTransform();
                step.scene = path[placedDepth - 1].scene * step.local;
            }
        }
        return path[depth].scene;
    }

    Record& recordOf(PhysicsBody& body) {
        if (body.world_ == this) return *static_cast<Record*>(body.record_);
        Record& r = records[&body];
        body.world_ = this;
        body.record_ = &r;
        return r;
    }

    // The record goes; the body may outlive the world or join another.
    void forget(Record& r) {
        if (r.body && r.body->world_ == this) r.body->world_ = r.body->record_ = nullptr;
    }

    ~Impl() {
        for (auto& [body, r] : records) forget(r);
    }

    void collect(Node& node, size_t depth) {
        if (path.size() <= depth) path.resize(depth + 1);
        path[depth].node = &node;
        placedDepth = std::min(placedDepth, depth);
        if (auto& body = node.physicsBody) {
            Record& r = recordOf(*body);
            if (r.seenFrame != frame) {
                r.seenFrame = frame;
                ++seen;
                if (!r.body) {
                    r.body = body;
                    r.id = nextId++;
                    enclose(*body, r.centre, r.radius);
                }
                if (body->nodeSeen_ != &node) {
                    body->node_ = node.weak_from_this();
                    body->nodeSeen_ = &node;
                }
                const size_t order = walked++;
                if (r.rigid && staysParked(r, depth)) {
                    Rigid& g = *r.rigid;
                    g.members.push_back({order, &node, &r, r.parkedCentre, r.parkedRadius, r.parkedWander,
                                         body->categoryBitMask, body->contactTestBitMask,
                                         r.parkedWith.isDynamic && !r.parkedWith.isResting});
                    g.categories |= body->categoryBitMask;
                    g.contactTests |= body->contactTestBitMask;
                } else {
                    if (r.rigid) unpark(r);
                    const size_t changed = deepestChange(r, depth);
                    if (changed != 0 || !r.placedKnown) {
                        const Transform& scene = sceneTransformAt(depth);
                        r.placedParent = depth > 0 ? path[depth - 1].scene : Transform::identity();
                        r.placedPose = Pose::fromTransform(scene, r.placedCos, r.placedSin);
                        r.placedKnown = true;
                    }
                    Entry& e = entries.emplace_back(Entry{&r, &node, r.placedParent, depth > 0, r.placedPose});
                    e.order = order;
                    e.cos = r.placedCos;
                    e.sin = r.placedSin;
                    group(r, depth, e.pose, changed);
                    if (r.steady) r.anchorScene = sceneTransformAt(r.anchorDepth);
                }
            }
        }
        // The children's lines the walk reads are asked for at once, not one miss after another.
        const auto& kids = node.children();
        if (kids.size() > 1) {
            for (const auto& child : kids) {
                __builtin_prefetch(&child->physicsBody);
                __builtin_prefetch(&child->children());
            }
            for (const auto& child : kids)
                if (const PhysicsBody* b = child->physicsBody.get()) __builtin_prefetch(b);
            for (const auto& child : kids)
                if (const PhysicsBody* b = child->physicsBody.get(); b && b->world_ == this) __builtin_prefetch(b->record_);
        }
        for (const auto& child : kids)
            if (child->bodiesInTree() != 0) collect(*child, depth + 1);
    }

    // The group's anchor transform for this step (the first of its members to ask works it out).
    void anchorAt(Rigid& g, const Transform& scene) {
        if (g.frame == frame) return;
        g.before = g.scene;
        g.beforePose = g.pose;
        g.beforeFrame = g.frame;
        g.scene = scene;
        g.pose = Pose::fromTransform(scene);
        g.frame = frame;
        g.members.clear();
        g.categories = g.contactTests = 0;
        touched.push_back(&g);
    }

    // A parked body stays parked while its span goes on (its path below the anchor is the same),
    // its anchor's scene scale and shear are as when it was parked (but for rounding), and its
    // settings are unchanged: group() would find the span going on, without its pose worked out.
    bool staysParked(Record& r, size_t depth) {
        if (r.chain.size() != depth || r.anchorDepth + r.held != depth || path[r.anchorDepth].node != r.anchor) return false;
        for (size_t i = 0; i < r.held; ++i) {
            if (!r.below[i].same(*path[r.anchorDepth + 1 + i].node)) return false;
        }
        if (!(Settings::of(*r.body) == r.parkedWith)) return false;
        Rigid& g = *r.rigid;
        if (g.frame != frame) anchorAt(g, sceneTransformAt(r.anchorDepth));
        if (g.beforeFrame + 1 != frame || !nearShape(g.pose, r.anchorShape)) return false;
        r.lastSpan = r.span;
        r.steady = true;
        return true;
    }

    // The anchor's scale and shear as when the body was parked, but for rounding (a turning
    // anchor's are worked out anew each step): its own then change far less than group() allows.
    static bool nearShape(const Pose& p, const double (&shape)[3]) {
        const double size = std::max({1.0, std::abs(shape[0]), std::abs(shape[1])});
        return std::abs(p.xScale - shape[0]) <= kShapeRounding * size && std::abs(p.yScale - shape[1]) <= kShapeRounding * size &&
               std::abs(p.shear - shape[2]) <= kShapeRounding * size;
    }

    // The body's scene transform, given its anchor's (the walk's product, link by link).
    static Transform placeIn(const Record& r, Transform t) {
        for (size_t i = r.anchorDepth; i < r.chain.size(); ++i) t = t * r.chain[i].local;
        return t;
    }

    static SweptEnd endAt(const Transform& scene) {
        SweptEnd end;
        end.pose = Pose::fromTransform(scene, end.cos, end.sin);
        end.transform = end.pose.transform(end.cos, end.sin);
        return end;
    }

    // The body leaves its parking before this step's work on it: its pose at the last step is
    // worked out, and the engine is given it (it was not told of the moves since).
    void unpark(Record& r) {
        Rigid& g = *r.rigid;
        const Transform& last = g.frame + 1 == frame ? g.scene : g.before;
        SweptEnd end = endAt(placeIn(r, last));
        r.pose = end.pose;
        r.poseTrig = true;
        r.poseCos = end.cos;
        r.poseSin = end.sin;
        r.sweptTo = end;
        if (r.handle && r.parkedWith.isDynamic) dynamics->setPose(r.handle, end.pose.position, end.pose.angle);
        r.rigid = nullptr;
    }

    // A member leaves its parking after the walk: an entry with its pose now from its anchor's.
    void unparkNow(Rigid& g, size_t index) {
        const Rigid::Member m = g.members[index];
        g.members.erase(g.members.begin() + long(index));
        unpark(*m.record);
        SweptEnd now = endAt(placeIn(*m.record, g.scene));
        Entry& e = entries.emplace_back(Entry{m.record, m.node, {}, false, now.pose});
        e.cos = now.cos;
        e.sin = now.sin;
        e.order = m.order;
    }

    // Parks a steady body that nothing in the engine moves, from the next step on: the engine
    // would do nothing with it but take the poses it is given.
    void park(Entry& e) {
        Record& r = *e.record;
        const PhysicsBody& b = *r.body;
        if (!r.steady || !r.anchor || !r.handle || r.fixtures) return;
        if (b.isDynamic && (b.pinned || b.affectedByGravity || r.velocity != Vector{} || r.angularVelocity != 0 ||
                            b.velocity != r.velocity || b.angularVelocity != r.angularVelocity || b.isResting != r.resting))
            return;
        // Its place in the anchor's coordinates, for the tests against the group.
        Transform k = placeIn(r, Transform::identity());
        double stretch, least;
        stretchesOf(k, stretch, least);
        const size_t held = r.chain.size() - r.anchorDepth;
        if (!(stretch <= kMostParkedStretch) || held > r.below.size()) return;
        r.held = held;
        for (size_t i = 0; i < held; ++i) {
            const Link& link = r.chain[r.anchorDepth + i];
            r.below[i] = link;
        }
        Rigid& g = rigids[r.anchor];
        g.anchor = r.anchor;
        anchorAt(g, r.anchorScene);
        r.rigid = &g;
        r.parkedWith = Settings::of(b);
        r.anchorShape[0] = g.pose.xScale;
        r.anchorShape[1] = g.pose.yScale;
        r.anchorShape[2] = g.pose.shear;
        r.parkedCentre = k.apply(r.centre);
        r.parkedRadius = r.radius * stretch;
        r.parkedWander = norm({k.tx, k.ty}) + norm(r.centre) * stretch;
    }

    // The deepest link of the path now that differs from the body's chain (0: none; depth + 1:
    // the path is another).
    size_t deepestChange(const Record& r, size_t depth) const {
        if (r.chain.size() != depth) return depth + 1;
        for (size_t i = depth; i >= 1; --i)
            if (!r.chain[i - 1].same(*path[i].node)) return i;
        return 0;
    }

    // Carries the body's span on, or starts a new one, from its path now, its deepest change
    // (path[1...changed] hold their local transforms) and its scene pose.
    void group(Record& r, size_t depth, const Pose& pose, size_t changed) {
        r.lastSpan = r.span;
        r.steady = r.anchor && r.span != 0 && r.anchorDepth <= depth && path[r.anchorDepth].node == r.anchor &&
                   changed <= r.anchorDepth && sameShape(r.pose, pose);
        if (!r.steady) {
            r.span = nextSpan++;
            if (r.anchor || changed > depth) {
                r.anchor = nullptr;  // the next step picks the node that moves it
            } else {
                // Nothing below the deepest change moved: the body is still relative to it.
                r.anchorDepth = changed;
                r.anchor = path[changed].node;
            }
        }
        if (changed > depth) {
            r.chain.resize(depth);
            changed = depth;
        }
        for (size_t i = 1; i <= changed; ++i) {
            const Node& n = *path[i].node;
            r.chain[i - 1] = Link{NodePlace::of(n), path[i].local};
        }
    }

    // The body moved by itself: its span ends.
    void ungroup(Record& r) {
        if (r.steady) r.span = nextSpan++;
        r.steady = false;
        r.anchor = nullptr;
    }

    // pushMask: the categories some dynamic body collides with.
    void prepare(Entry& e, double dt, uint32_t pushMask) {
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

    void finish(Entry& e) {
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
    static void keepPose(Entry& e) {
        Record& r = *e.record;
        r.pose = e.pose;
        r.poseTrig = true;
        r.poseCos = e.cos;
        r.poseSin = e.sin;
    }

    // Pairs not met at the last step start afresh when they meet again, unless they have not
    // moved since as one rigid piece. (A parked body sheds them when it is next swept: until
    // then they could not be taken for current.)
    void shedPairs(Record& r) {
        std::erase_if(r.pairs, [&](const PairState& p) {
            return p.frame + 1 < frame && !(p.grouped && (p.firstSpan == r.span || p.firstSpan == r.lastSpan));
        });
    }

    static bool meetsNothing(const PhysicsBody& b) {
        return (b.categoryBitMask == 0 && b.contactTestBitMask == 0) || (b.polygons().empty() && b.circles().empty());
    }

    // The rest of s from its two ends: how far it moves and where it may be during the step.
    static Bounds travel(Swept& s, const Record& r, const Transform& fromTransform) {
        const PhysicsBody& b = *r.body;
        const Pose& from = s.from;
        const Pose& to = s.to;
        const bool reshaped = from.xScale != to.xScale || from.yScale != to.yScale || from.shear != to.shear;
        double grow = reshaped ? std::max(shapeNorm(from), shapeNorm(to)) : shapeNorm(to);
        double scaleChange = shapeChange(from, to);
        double travel = norm(to.position - from.position);
        s.size = b.boundingRadius();
        s.reach = s.size * grow;
        s.turn = physics::normalizedAngle(to.angle - from.angle);
        s.shapeMotion = scaleChange * b.boundingRadius();
        s.motion = travel + std::abs(s.turn) * s.reach + s.shapeMotion;
        s.category = b.categoryBitMask;
        s.contactTest = b.contactTestBitMask;
        // The shapes stay within radius x grow of their centre, which moves no farther
        // than centreMotion, so they stay in both boxes around its two ends.
        double centreReach = norm(r.centre);
        s.centreTurn = std::abs(s.turn) * centreReach * grow + scaleChange * centreReach;
        double centreMotion = travel + s.centreTurn;
        s.radius = r.radius * grow;
        s.centreFrom = fromTransform.apply(r.centre);
        s.centreTo = s.toTransform.apply(r.centre);
        double extent = s.radius + centreMotion;
        const Point& c0 = s.centreFrom;
        const Point& c1 = s.centreTo;
        return {std::max(c0.x, c1.x) - extent, std::min(c0.x, c1.x) + extent, std::max(c0.y, c1.y) - extent,
                std::min(c0.y, c1.y) + extent};
    }

    std::vector<Found> sweep() {
        swept.clear();
        size_t bodies = entries.size();
        for (const Rigid* g : touched) bodies += g->members.size();
        swept.reserve(bodies);  // parked members join during the tests: no reallocation
        boxes.clear();
        cacheUsed = 0;
        grids.clear();
        slots.clear();
        anchorInverses.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            Record& r = *entries[i].record;
            const PhysicsBody& b = *r.body;
            Pose to = r.pose;
            double cosTo = r.poseTrig ? r.poseCos : std::cos(to.angle), sinTo = r.poseTrig ? r.poseSin : std::sin(to.angle);
            Transform toTransform = to.transform(cosTo, sinTo);
            SweptEnd start = r.sweptTo.value_or(SweptEnd{to, toTransform, cosTo, sinTo});
            r.sweptTo = SweptEnd{to, toTransform, cosTo, sinTo};
            Swept s{&r, entries[i].node, entries[i].order, start.pose, to, toTransform, start.cos, start.sin, cosTo, sinTo};
            shedPairs(r);
            if (meetsNothing(b)) continue;
            boxes.push_back({travel(s, r, start.transform), swept.size(), s.category, s.contactTest, r.steady ? r.anchor : nullptr});
            swept.push_back(s);
        }
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.bounds.minX < b.bounds.minX || (a.bounds.minX == b.bounds.minX && a.index < b.index);
        });

        std::vector<Found> found;
        sortKinds();
        // Boxes in order of their left edges: each meets the earlier boxes of its partner kinds
        // whose x-range reaches its left edge (and sheds those that end before it).
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Bounds& bi = boxes[i].bounds;
            Kind& kind = kinds[boxKinds[i]];
            for (size_t partner : kind.partners) {
                std::vector<size_t>& active = kinds[partner].active;
                size_t kept = 0;
                for (size_t other : active) {
                    const Bounds& bj = boxes[other].bounds;
                    if (bj.maxX < bi.minX) continue;
                    active[kept++] = other;
                    if (bi.maxY < bj.minY || bj.maxY < bi.minY) continue;
                    Swept* a = &swept[boxes[other].index];
                    Swept* b = &swept[boxes[i].index];
                    if (a->order > b->order) std::swap(a, b);
                    meet(*a, *b, found);
                }
                active.resize(kept);
            }
            kind.active.push_back(i);
        }
        meetGroups(found);
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            if (x.time != y.time) return x.time < y.time;
            if (x.orderA != y.orderA) return x.orderA < y.orderA;
            return x.orderB < y.orderB;
        });
        return found;
    }

    // Parked members meet what the boxes above would have them meet: every swept body whose box
    // meets theirs, of a kind they report with, outside their group; and the members of other
    // groups. Members are first ruled out in their anchor's frame by a circle that holds their box.
    void meetGroups(std::vector<Found>& found) {
        std::erase_if(touched, [&](const Rigid* g) { return g->frame != frame || g->members.empty(); });
        if (touched.empty()) return;
        const size_t general = boxes.size();
        for (size_t i = 0; i < general; ++i)
            for (Rigid* g : touched)
                if (boxes[i].group != g->anchor) meetGroup(boxes[i].index, boxes[i], *g, found);
        for (size_t k = 0; k < touched.size(); ++k) {
            for (size_t l = k + 1; l < touched.size(); ++l) {
                // The smaller group's members near the other's are worked out and tested as
                // swept bodies against it.
                Rigid& g = touched[k]->members.size() <= touched[l]->members.size() ? *touched[k] : *touched[l];
                Rigid& h = &g == touched[k] ? *touched[l] : *touched[k];
                if ((g.contactTests & h.categories) == 0 && (h.contactTests & g.categories) == 0) continue;
                bound(g);
                bound(h);
                // g's members near h's circle meet h's members as any swept body would.
                const Point hc = h.scene.apply(h.centre);
                const double hr = h.most * h.spread + reachOf(h, h.radiusMost, h.wanderMost) + h.margin;
                for (const Rigid::Member& m : g.members) {
                    if ((m.contactTest & h.categories) == 0 && (h.contactTests & m.category) == 0) continue;
                    const Point d = g.scene.apply(m.centre) - hc;
                    const double reach = hr + reachOf(g, m.radius, m.wander) + g.margin;
                    if (d.x * d.x + d.y * d.y > reach * reach) continue;
                    auto index = memberSwept(g, m);
                    if (!index) continue;
                    meetGroup(*index, Box{m.record->sweptBounds, *index, m.category, m.contactTest, g.anchor}, h, found);
                }
            }
        }
    }

    // No point of a member's box is farther than this from its centre (the anchor transform
    // applied to its parked centre): the box holds its shapes at both ends of the step.
    static double reachOf(const Rigid& g, double radius, double wander) {
        return std::numbers::sqrt2 * extentOf(g, radius, wander);
    }
    // The half-size of a square around that centre that holds the box (rounding included).
    static double extentOf(const Rigid& g, double radius, double wander) {
        return (g.most * (radius + g.turn * wander) + g.move) * (1 + 1e-6) + g.margin;
    }

    // The group's anchor transform and members, as the tests against it need them.
    void bound(Rigid& g) {
        if (g.boundsFrame == frame) return;
        g.boundsFrame = frame;
        const Transform& t = g.scene;
        stretchesOf(t, g.most, g.least);
        if (g.least < 1e-9 * g.most) g.least = 0;  // flattened: nothing is ruled out
        g.inverse = t.inverted();
        g.beforeInverse = g.before.inverted();
        g.move = norm(Point{t.tx - g.before.tx, t.ty - g.before.ty});
        g.turn = std::abs(physics::normalizedAngle(g.pose.angle - g.beforePose.angle)) * (1 + 1e-9) + 1e-12;
        const bool same = g.spanned.size() == g.members.size() &&
                          std::equal(g.members.begin(), g.members.end(), g.spanned.begin(), [](const Rigid::Member& m, const auto& k) {
                              return m.centre.x == k[0] && m.centre.y == k[1] && m.radius == k[2] && m.wander == k[3];
                          });
        if (!same) {
            Bounds box{INFINITY, -INFINITY, INFINITY, -INFINITY};
            g.radiusMost = g.wanderMost = 0;
            g.spanned.clear();
            for (const Rigid::Member& m : g.members) {
                box.add({m.centre.x, m.centre.x, m.centre.y, m.centre.y});
                g.radiusMost = std::max(g.radiusMost, m.radius);
                g.wanderMost = std::max(g.wanderMost, m.wander);
                g.spanned.push_back({m.centre.x, m.centre.y, m.radius, m.wander});
            }
            g.centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
            g.spread = 0;
            for (const Rigid::Member& m : g.members) g.spread = std::max(g.spread, norm(m.centre - g.centre));
            g.spread *= 1 + 1e-9;
        }
        // Poses worked out by different routes agree to far better than this.
        const double size = std::abs(t.tx) + std::abs(t.ty) + g.most * (norm(g.centre) + g.spread + g.radiusMost + g.wanderMost);
        g.margin = 1e-3 + 1e-9 * size;
        for (Rigid::Member& m : g.members) {
            m.extent = extentOf(g, m.radius, m.wander);
            if (g.least > 0) m.localReach = std::numbers::sqrt2 * m.extent / g.least;
        }
    }

    // The swept body (its index and box) against the members of g it may meet.
    void meetGroup(size_t index, const Box& box, Rigid& g, std::vector<Found>& found) {
        if ((box.contactTest & g.categories) == 0 && (g.contactTests & box.category) == 0) return;
        bound(g);
        const Bounds& bx = box.bounds;
        const Point x{(bx.minX + bx.maxX) / 2, (bx.minY + bx.maxY) / 2};
        const double rx = norm(Point{bx.maxX - bx.minX, bx.maxY - bx.minY}) / 2 + g.margin;
        // Distances in the anchor's frame are at least those in the scene over `most`, at most
        // over `least`.
        const Point local = g.inverse.apply(x);
        if (g.least > 0) {
            const double apart = (norm(local - g.centre) - g.spread) * g.least;
            if (apart > rx + reachOf(g, g.radiusMost, g.wanderMost)) return;
        }
        const double rxLocal = g.least > 0 ? rx / g.least : 0;
        // s seen from the anchor, worked out for the first member near it.
        bool seenChecked = false;
        std::optional<SeenFromAnchor> seen;
        for (const Rigid::Member& m : g.members) {
            if ((box.contactTest & m.category) == 0 && (m.contactTest & box.category) == 0) continue;
            const double extent = m.extent;
            if (g.least > 0) {
                const Point d = local - m.centre;
                const double reach = rxLocal + m.localReach;
                if (d.x * d.x + d.y * d.y > reach * reach) continue;
            }
            // Its box lies within `extent` of its centre at the end of the step, either way.
            const Point c = g.scene.apply(m.centre);
            if (c.x - extent > bx.maxX || bx.minX > c.x + extent || c.y - extent > bx.maxY || bx.minY > c.y + extent)
                continue;
            if (!seenChecked) {
                seenChecked = true;
                seen = seenFrom(swept[index], g);
            }
            if (seen && missesMember(swept[index], *seen, g, m)) continue;
            auto other = memberSwept(g, m);
            if (!other || !bx.overlaps(m.record->sweptBounds)) continue;
            Swept* a = &swept[index];
            Swept* b = &swept[*other];
            if (a->order > b->order) std::swap(a, b);
            meet(*a, *b, found);
        }
    }

    // A parked member's sweep this step, worked out once (its index in the sweep list), or
    // nothing when it meets nothing.
    std::optional<size_t> memberSwept(const Rigid& g, const Rigid::Member& m) {
        Record& r = *m.record;
        if (meetsNothing(*r.body)) return std::nullopt;
        if (r.sweptFrame == frame) return r.sweptIndex;
        // Its end at the last step, if worked out then, is where it starts.
        const SweptEnd from = r.parkedEndFrame + 1 == frame ? r.parkedEnd : endAt(placeIn(r, g.before));
        const SweptEnd to = endAt(placeIn(r, g.scene));
        r.parkedEnd = to;
        r.parkedEndFrame = frame;
        Swept s{&r, m.node, m.order, from.pose, to.pose, to.transform, from.cos, from.sin, to.cos, to.sin};
        shedPairs(r);
        r.sweptBounds = travel(s, r, from.transform);
        r.sweptFrame = frame;
        r.sweptIndex = swept.size();
        swept.push_back(s);
        return r.sweptIndex;
    }

    // Each sorted box's kind, and which kinds meet; every kind starts with no active box.
    void sortKinds() {
        for (Kind& k : kinds) k.active.clear();
        boxKinds.resize(boxes.size());
        bool added = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            size_t k = 0;
            while (k < kinds.size() && (kinds[k].category != box.category || kinds[k].contactTest != box.contactTest ||
                                        kinds[k].group != box.group))
                ++k;
            if (k == kinds.size()) {
                kinds.push_back({box.category, box.contactTest, box.group, {}, {}, 0});
                added = true;
            }
            kinds[k].lastFrame = frame;
            boxKinds[i] = k;
        }
        // Kinds of groups that are gone are dropped, so the list stays as short as the step's.
        if (std::any_of(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.lastFrame != frame; })) {
            std::vector<size_t> renumber(kinds.size());
            size_t kept = 0;
            for (size_t k = 0; k < kinds.size(); ++k) {
                renumber[k] = kept;
                if (kinds[k].lastFrame == frame) kinds[kept++] = std::move(kinds[k]);
            }
            kinds.resize(kept);
            for (size_t& k : boxKinds) k = renumber[k];
            added = true;
        }
        if (!added) return;
        for (Kind& k : kinds) {
            k.partners.clear();
            for (size_t l = 0; l < kinds.size(); ++l) {
                const Kind& other = kinds[l];
                if (k.group && other.group == k.group) continue;  // a rigid group's own pairs never change
                if ((k.contactTest & other.category) != 0 || (other.contactTest & k.category) != 0) k.partners.push_back(l);
            }
        }
    }

    // The slot of sub-step k of `steps` this step among the grids that start at `head` (-1 in
    // it while nothing is there yet).
    int& slot(int& head, int k, int steps) {
        int* last = &head;
        for (int i = head; i >= 0; i = grids[size_t(i)].next) {
            const Grid& g = grids[size_t(i)];
            if (k * g.steps % steps == 0) return slots[g.base + size_t(k * g.steps / steps)];
            last = &grids[size_t(i)].next;
        }
        *last = int(grids.size());
        grids.push_back({steps, slots.size(), -1});
        slots.resize(slots.size() + size_t(steps) + 1, -1);
        return slots[grids.back().base + size_t(k)];
    }
    bool isPlaced(Swept& s, int k, int steps) { return slot(s.grids, k, steps) >= 0; }

    // The body placed at sub-step k of `steps` (at k / steps of the step), as an index into the
    // cache: each body is placed once per step and sub-step, whatever the number of pairs it is in.
    size_t placed(Swept& s, int k, int steps) {
        int& at = slot(s.grids, k, steps);
        if (at >= 0) return size_t(at);
        if (cacheUsed == cache.size()) cache.emplace_back();
        at = int(cacheUsed);
        Placed& p = cache[cacheUsed++];
        const double time = double(k) / steps;
        // The cosine and sine of either end serve every sub-step at the same angle.
        Pose pose = Pose::lerp(s.from, s.to, time);
        p.place(*s.record->body, pose.angle == s.to.angle     ? pose.transform(s.cosTo, s.sinTo)
                                        : pose.angle == s.from.angle ? pose.transform(s.cosFrom, s.sinFrom)
                                                                     : pose.transform());
        return cacheUsed - 1;
    }

    PairState& stateOf(Record& first, uint32_t second) {
        auto it = std::lower_bound(first.pairs.begin(), first.pairs.end(), second,
                                   [](const PairState& p, uint32_t id) { return p.second < id; });
        if (it == first.pairs.end() || it->second != second) it = first.pairs.insert(it, PairState{second});
        return *it;
    }

    // A pair whose boxes meet: settled from what its last test found when it has not moved
    // relative to itself enough to change it, else swept.
    void meet(Swept& a, Swept& b, std::vector<Found>& found) {
        // Offsets are kept in the frame of the body that joined first.
        Swept& first = a.record->id < b.record->id ? a : b;
        Swept& second = &first == &a ? b : a;
        PairState& state = stateOf(*first.record, second.record->id);
        bool known = state.frame + 1 == frame || (state.grouped && state.firstSpan == first.record->lastSpan &&
                                                  state.secondSpan == second.record->lastSpan);
        state.frame = frame;
        state.firstSpan = first.record->span;
        state.secondSpan = second.record->span;
        state.grouped = first.record->anchor && first.record->anchor == second.record->anchor;
        if (known) {
            // How far the pair's shapes have moved relative to each other since the last test,
            // before the step and during it.
            Point offset = offsetOf(second.from.position - first.from.position, first.cosFrom, first.sinFrom);
            double reshapedFirst = shapeChange(first.from, state.firstShape) * first.size;
            double reshapedSecond = shapeChange(second.from, state.secondShape) * second.size;
            double turned = std::abs(physics::normalizedAngle(second.from.angle - first.from.angle - state.turn));
            double moved = norm(offset - state.offset) + turned * (second.reach + reshapedSecond) + reshapedFirst +
                           reshapedSecond + relativeMotion(first, second);
            if (moved < state.slack - kSlackMargin) return;
        }
        Outcome outcome = testPair(a, b, known && state.touching, found);
        state.touching = outcome.touching;
        state.slack = outcome.slack;
        state.offset = offsetOf(second.to.position - first.to.position, first.cosTo, first.sinTo);
        state.turn = physics::normalizedAngle(second.to.angle - first.to.angle);
        state.firstShape = first.to;
        state.secondShape = second.to;
    }

    // Whether the pair touches at the end of the step, and how far it can move from there
    // relative to itself without a test finding otherwise.
    struct Outcome {
        bool touching = false;
        double slack = 0;
    };

    // The body's LocalPlace, made with its shape box when first needed.
    LocalPlace& localOf(Record& r) {
        if (!r.local) {
            r.local = std::make_unique<LocalPlace>();
            r.local->shapeBox = shapeBoxOf(*r.body);
        }
        return *r.local;
    }

    // The same, with a parked body's place in its anchor worked out for its span.
    LocalPlace& parkedPlaceOf(Record& r) {
        LocalPlace& l = localOf(r);
        if (l.span != r.span) {
            l.span = r.span;
            const Transform place = placeIn(r, Transform::identity());
            double most;
            stretchesOf(place, most, l.least);
            l.inverse = place.inverted();
            l.origin = {place.tx, place.ty};
            l.offset = norm(l.origin);
            const Bounds& box = l.shapeBox;
            l.far = 0;
            for (size_t i = 0; i < 4; ++i) {
                l.corners[i] = place.apply(cornerOf(box, i));
                l.far = std::max({l.far, std::abs(l.corners[i].x), std::abs(l.corners[i].y)});
            }
            l.normals = {Point{-place.b, place.a}, Point{-place.d, place.c}};
            for (size_t k = 0; k < l.normals.size(); ++k) {
                if (const double length = norm(l.normals[k]); length > 0) l.normals[k] = l.normals[k] / length;
                extentAlong(l.normals[k], l.corners, l.lo[k], l.hi[k]);
            }
        }
        return l;
    }

    // What missesMember() needs of a swept body s against the members of g, or nothing when it
    // cannot tell: s's shape box seen from g's anchor at both ends of the step.
    std::optional<SeenFromAnchor> seenFrom(const Swept& s, const Rigid& g) {
        if (g.least == 0 || g.turn > 1 || !s.record->body->circles().empty()) return std::nullopt;
        const Bounds& own = localOf(*s.record).shapeBox;
        const Transform from = g.beforeInverse * s.from.transform(s.cosFrom, s.sinFrom);
        const Transform to = g.inverse * s.toTransform;
        SeenFromAnchor seen;
        for (size_t i = 0; i < 4; ++i) {
            seen.corners[i] = from.apply(cornerOf(own, i));
            seen.corners[i + 4] = to.apply(cornerOf(own, i));
        }
        for (Point c : seen.corners) seen.far = std::max({seen.far, std::abs(c.x), std::abs(c.y)});
        const Point middle{(own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2};
        const Point travel = to.apply(middle) - from.apply(middle);
        seen.axes = {Point{-travel.y, travel.x}, Point{-from.b, from.a}, Point{-from.d, from.c}, Point{-to.b, to.a},
                     Point{-to.d, to.c}};
        for (size_t k = 0; k < seen.axes.size(); ++k) {
            seen.length[k] = norm(seen.axes[k]);
            extentAlong(seen.axes[k], seen.corners, seen.lo[k], seen.hi[k]);
        }
        const double turn = physics::normalizedAngle(g.pose.angle - g.beforePose.angle);
        const double relative = std::abs(s.turn - turn) * (1 + 1e-9) + 1e-12;
        seen.turnBend = relative * (relative * s.reach + 2 * s.shapeMotion) / 8;
        return seen;
    }

    // Whether the swept body s (seen from g's anchor) surely touches the parked member m of g at
    // no time of the step, found before the member's poses are worked out.
    // Both bodies' poses go straight between their ends and turn evenly; the member turns as the
    // anchor does. Seen from the anchor pose that puts the member where its own pose has it at
    // each time, the member's shapes stay put, and each shape point of s strays from the chord
    // between its places at the ends by at most an eighth of: the anchor's turn squared times the
    // farthest s's origin is from the member's, plus twice that turn times how far s's origin
    // moves relative to the member's, plus what s's own turn and reshaping add (`turnBend`): in
    // scene units, over the anchor's least stretch there. So s stays within the hull of its box
    // at both ends grown by that much, and the member's box is held clear of it across s's travel
    // or along a side of either box. Rounding is far below the group's margin.
    bool missesMember(const Swept& s, const SeenFromAnchor& seen, const Rigid& g, const Rigid::Member& m) {
        Record& r = *m.record;
        if (!r.body->circles().empty()) return false;
        const LocalPlace& l = parkedPlaceOf(r);
        if (l.least < 1e-9) return false;
        // s's origin relative to the member's at both ends, in the scene.
        const Point w0 = s.from.position - g.before.apply(l.origin), w1 = s.to.position - g.scene.apply(l.origin);
        const double bend = (g.turn * g.turn * std::max(norm(w0), norm(w1)) + 2 * g.turn * norm(w1 - w0)) / 8 + seen.turnBend;
        const double margin = (bend * (1 + 1e-6) + g.margin) / g.least + 1e-9 * (seen.far + l.far);
        for (size_t k = 0; k < seen.axes.size(); ++k) {
            double lo, hi;
            extentAlong(seen.axes[k], l.corners, lo, hi);
            const double apart = margin * seen.length[k];
            if (lo - seen.hi[k] > apart || seen.lo[k] - hi > apart) return true;
        }
        for (size_t k = 0; k < l.normals.size(); ++k) {
            double lo, hi;
            extentAlong(l.normals[k], seen.corners, lo, hi);
            if (l.lo[k] - hi > margin || lo - l.hi[k] > margin) return true;
        }
        return false;
    }

    // Whether a parked member of a turning group surely does not touch `other` (placed at sub-step
    // k of `steps`):
    // seen from where its anchor's pose at t puts the member, every piece of `other` lies beyond
    // one side of the member's box. The member's own pose at t goes straight between its ends,
    // not round the anchor, so the margin holds that bend and rounding.
    bool clearOf(const Swept& member, const Placed& other, int k, int steps) {
        Record& r = *member.record;
        if (!r.rigid || !other.circles.empty()) return false;
        Rigid& g = *r.rigid;
        if (g.boundsFrame != frame || g.least == 0 || g.turn > 1) return false;
        const LocalPlace& l = parkedPlaceOf(r);
        if (l.least < 1e-9) return false;
        const double t = double(k) / steps;
        if (g.atFrame != frame) {
            g.atFrame = frame;
            g.grids = -1;
        }
        int& at = slot(g.grids, k, steps);
        if (at < 0) {
            at = int(anchorInverses.size());
            anchorInverses.push_back(Pose::lerp(g.beforePose, g.pose, t).transform().inverted());
        }
        const Transform toMember = l.inverse * anchorInverses[size_t(at)];
        // The chord of an arc turned by `turn` at radius w strays at most w turn^2 t(1 - t) / 2 from it.
        const double bend = g.most * l.offset * g.turn * g.turn * t * (1 - t) / 2;
        const double margin = (bend * (1 + 1e-6) + g.margin) / (g.least * l.least);
        const Bounds& box = l.shapeBox;
        for (const auto& piece : other.polygons) {
            Bounds seen{INFINITY, -INFINITY, INFINITY, -INFINITY};
            for (Point q : piece) {
                const Point p = toMember.apply(q);
                seen.add({p.x, p.x, p.y, p.y});
            }
            // Rounding grows with the distance from the member's origin.
            const double slack =
                margin + 1e-9 * std::max({std::abs(seen.minX), std::abs(seen.maxX), std::abs(seen.minY), std::abs(seen.maxY)});
            if (seen.minX <= box.maxX + slack && box.minX - slack <= seen.maxX && seen.minY <= box.maxY + slack &&
                box.minY - slack <= seen.maxY)
                return false;
        }
        return true;
    }

    Outcome testPair(Swept& a, Swept& b, bool reported, std::vector<Found>& found) {
        Point d0 = b.from.position - a.from.position;
        Point dd = (b.to.position - a.to.position) - d0;
        double reach = a.reach + b.reach;
        auto apart = [&] { return Outcome{false, norm(d0 + dd) - reach}; };
        // Origins move in straight lines, so their nearest approach during the step is exact.
        double len2 = dd.x * dd.x + dd.y * dd.y;
        double t0 = len2 > 0 ? std::clamp(-(d0.x * dd.x + d0.y * dd.y) / len2, 0.0, 1.0) : 0.0;
        if (norm(d0 + dd * t0) > reach) return apart();
        // A pair that stays within one sweep step of itself (bodies turning together) is tested
        // at the end of the step only.
        // Only such a pair is likely to be settled without a test at the next step, so only its
        // slack is worth working out.
        double motion = a.motion + b.motion;
        bool slow = motion <= kSweepStep || std::min(relativeMotion(a, b), relativeMotion(b, a)) <= kSweepStep;
        int steps = slow ? 1 : int(std::min(std::ceil(motion / kSweepStep), double(kMaxSubSteps)));
        for (int k = reported ? steps : 1; k <= steps; ++k) {
            double t = double(k) / steps;
            Point pa = a.centreFrom + (a.centreTo - a.centreFrom) * t;
            Point pb = b.centreFrom + (b.centreTo - b.centreFrom) * t;
            double gap = norm(pa - pb) - a.radius - b.radius - 2 * t * (1 - t) * (a.centreTurn + b.centreTurn);
            if (gap > 0) {
                if (k == steps) return {false, gap};
                continue;
            }
            // One body placed (one placed already at this time, if any): the other is not when
            // its circle stays clear of the first's box (it cannot touch), unless the pair's
            // slack needs both.
            if (!slow || k != steps) {
                const bool bFirst = isPlaced(b, k, steps) || !isPlaced(a, k, steps);
                const Swept& other = bFirst ? a : b;
                const Point centre = bFirst ? pa : pb;
                const Placed& first = cache[placed(bFirst ? b : a, k, steps)];
                const Bounds& box = first.bounds;
                const double dx = std::max({box.minX - centre.x, 0.0, centre.x - box.maxX});
                const double dy = std::max({box.minY - centre.y, 0.0, centre.y - box.maxY});
                const double reach = other.radius + 2 * t * (1 - t) * other.centreTurn + 1e-3 +
                                     1e-9 * (std::abs(centre.x) + std::abs(centre.y));
                if (dx * dx + dy * dy > reach * reach || clearOf(bFirst ? a : b, first, k, steps)) {
                    if (k == steps) return {false, 0.0};
                    continue;
                }
            }
            size_t ia = placed(a, k, steps), ib = placed(b, k, steps);
            const Placed& placedA = cache[ia];
            const Placed& placedB = cache[ib];
            if (!touches(placedA, placedB)) {
                if (k == steps) return {false, slow ? separation(placedA, placedB) : 0.0};
                continue;
            }
            if (!reported) {
                reported = true;
                const Point point = *touch(placedA, placedB);
                PhysicsContact c{a.record->body, b.record->body, a.node->weak_from_this().lock(), b.node->weak_from_this().lock(), point};
                found.push_back({t, a.order, b.order, std::move(c)});
            }
            if (k == steps) return {true, slow ? depth(placedA, placedB) : 0.0};
            k = steps - 1;  // only the end pose matters now
        }
        return {};
    }
};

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
