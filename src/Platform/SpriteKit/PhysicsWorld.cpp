#include "Platform/SpriteKit/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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

struct Record {
    PhysicsBodyPtr body;
    physics::Dynamics::Handle handle = nullptr;
    uint32_t id = 0;
    uint64_t seenFrame = 0;
    Pose pose;            // scene pose at the end of the last step
    Pose sweptTo;         // pose at the end of the last sweep
    bool swept = false;
    bool fixtures = false;  // the engine has its shapes (it can collide with something)
    Vector velocity;      // as last given to or read from the engine (dynamic bodies)
    double angularVelocity = 0;
    bool resting = false;
};

struct Entry {
    Record* record;
    Node* node;
    Transform parent;  // the parent's scene transform
    bool hasParent;
    Pose pose;         // the node's scene pose before the step
    bool moving = false;  // kinematic body given a velocity for this step
};

double norm(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

bool samePlace(const Pose& a, const Pose& b, double distance, double turn) {
    return norm(a.position - b.position) <= distance && std::abs(physics::normalizedAngle(a.angle - b.angle)) <= turn;
}

bool sameShape(const Pose& a, const Pose& b) {
    return std::abs(a.xScale - b.xScale) <= 1e-9 && std::abs(a.yScale - b.yScale) <= 1e-9 && std::abs(a.shear - b.shear) <= 1e-9;
}

// Largest stretch of the scale-shear part (its largest singular value).
double shapeNorm(const Pose& p) {
    double t = p.xScale * p.xScale + p.yScale * p.yScale + p.shear * p.shear;
    double d = p.xScale * p.yScale;
    return std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * d * d))) / 2);
}

// A body's shapes placed in scene space.
struct Placed {
    std::vector<physics::Polygon> polygons;
    std::vector<physics::Circle> circles;

    void place(const PhysicsBody& body, const Transform& t) {
        bool mirrored = t.a * t.d - t.b * t.c < 0;
        double radiusScale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
        polygons.resize(body.polygons().size());
        for (size_t i = 0; i < polygons.size(); ++i) {
            const auto& src = body.polygons()[i];
            auto& dst = polygons[i];
            dst.resize(src.size());
            for (size_t k = 0; k < src.size(); ++k) dst[k] = t.apply(src[k]);
            if (mirrored) std::reverse(dst.begin(), dst.end());
        }
        circles.resize(body.circles().size());
        for (size_t i = 0; i < circles.size(); ++i)
            circles[i] = {t.apply(body.circles()[i].center), body.circles()[i].radius * radiusScale};
    }
};

// The centre of the overlapping pieces, or nothing when the shapes do not touch.
std::optional<Point> touch(const Placed& a, const Placed& b) {
    Point sum;
    int count = 0;
    auto add = [&](std::optional<Point> p) {
        if (p) { sum += *p; ++count; }
    };
    for (const auto& pa : a.polygons) {
        for (const auto& pb : b.polygons) add(physics::overlap(pa, pb));
        for (const auto& cb : b.circles) add(physics::overlap(cb, pa));
    }
    for (const auto& ca : a.circles) {
        for (const auto& pb : b.polygons) add(physics::overlap(ca, pb));
        for (const auto& cb : b.circles) add(physics::overlap(ca, cb));
    }
    if (count == 0) return std::nullopt;
    return sum / double(count);
}

// One body's travel during the step, for the sweep.
struct Swept {
    Record* record;
    Node* node;
    size_t order;
    Pose from, to;
    double reach;   // no shape point is farther than this from the body's origin
    double motion;  // no shape point travels farther than this
    uint32_t category, contactTest;
};

// Where a body may be during the step.
struct Box {
    double minX, maxX, minY, maxY;
    size_t index;  // into the swept list
};

uint64_t pairKey(uint32_t a, uint32_t b) { return (uint64_t(std::min(a, b)) << 32) | std::max(a, b); }

struct Found {
    double time;  // fraction of the step at which the pair first touched
    size_t orderA, orderB;
    PhysicsContact contact;
};

} // namespace

struct PhysicsWorld::Impl {
    std::unique_ptr<physics::Dynamics> dynamics = Backend::current().makeDynamics();
    std::unordered_map<const PhysicsBody*, Record> records;
    std::unordered_set<uint64_t> touching;
    uint64_t frame = 0;
    uint32_t nextId = 1;
    std::vector<Entry> entries;
    std::vector<Swept> swept;
    std::vector<Box> boxes;
    Placed placedA, placedB;

    void collect(Node& node, const Transform& parent, bool hasParent) {
        Transform scene = hasParent ? parent * node.localTransform() : Transform::identity();
        if (auto& body = node.physicsBody) {
            Record& r = records[body.get()];
            if (r.seenFrame != frame) {
                r.seenFrame = frame;
                if (!r.body) {
                    r.body = body;
                    r.id = nextId++;
                }
                body->node_ = node.weak_from_this();
                entries.push_back({&r, &node, parent, hasParent, Pose::fromTransform(scene)});
            }
        }
        for (const auto& child : node.children()) collect(*child, scene, true);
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
            r.pose = e.pose;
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
            r.pose = e.pose;
            return;
        }
        // Written back into the node, in its parent's space.
        const Transform& p = e.parent;
        e.node->position = p.inverted().apply(now.position);
        double turn = now.angle - e.pose.angle;
        e.node->zRotation += (p.a * p.d - p.b * p.c < 0) ? -turn : turn;
        r.pose = now;
    }

    std::vector<Found> sweep() {
        swept.clear();
        boxes.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            Record& r = *entries[i].record;
            const PhysicsBody& b = *r.body;
            Pose to = r.pose;
            Pose from = r.swept ? r.sweptTo : to;
            r.sweptTo = to;
            r.swept = true;
            if ((b.categoryBitMask == 0 && b.contactTestBitMask == 0) || (b.polygons().empty() && b.circles().empty()))
                continue;
            double reach = b.boundingRadius() * std::max(shapeNorm(from), shapeNorm(to));
            double scaleChange = std::sqrt(std::pow(to.xScale - from.xScale, 2) + std::pow(to.yScale - from.yScale, 2) +
                                           std::pow(to.shear - from.shear, 2));
            double motion = norm(to.position - from.position) +
                            std::abs(physics::normalizedAngle(to.angle - from.angle)) * reach + scaleChange * b.boundingRadius();
            boxes.push_back({std::min(from.position.x, to.position.x) - reach, std::max(from.position.x, to.position.x) + reach,
                             std::min(from.position.y, to.position.y) - reach, std::max(from.position.y, to.position.y) + reach,
                             swept.size()});
            swept.push_back({&r, entries[i].node, i, from, to, reach, motion, b.categoryBitMask, b.contactTestBitMask});
        }
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
        });

        std::vector<Found> found;
        std::unordered_set<uint64_t> nowTouching;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& bi = boxes[i];
            for (size_t j = i + 1; j < boxes.size() && boxes[j].minX <= bi.maxX; ++j) {
                const Box& bj = boxes[j];
                if (bi.maxY < bj.minY || bj.maxY < bi.minY) continue;
                const Swept* a = &swept[bi.index];
                const Swept* b = &swept[bj.index];
                if ((a->contactTest & b->category) == 0 && (b->contactTest & a->category) == 0) continue;
                if (a->order > b->order) std::swap(a, b);
                testPair(*a, *b, found, nowTouching);
            }
        }
        touching = std::move(nowTouching);
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            if (x.time != y.time) return x.time < y.time;
            if (x.orderA != y.orderA) return x.orderA < y.orderA;
            return x.orderB < y.orderB;
        });
        return found;
    }

    void testPair(const Swept& a, const Swept& b, std::vector<Found>& found, std::unordered_set<uint64_t>& nowTouching) {
        // Origins move in straight lines, so their nearest approach during the step is exact.
        Point d0 = b.from.position - a.from.position;
        Point dd = (b.to.position - a.to.position) - d0;
        double len2 = dd.x * dd.x + dd.y * dd.y;
        double t0 = len2 > 0 ? std::clamp(-(d0.x * dd.x + d0.y * dd.y) / len2, 0.0, 1.0) : 0.0;
        if (norm(d0 + dd * t0) > a.reach + b.reach) return;
        int steps = int(std::clamp(std::ceil((a.motion + b.motion) / kSweepStep), 1.0, double(kMaxSubSteps)));
        uint64_t key = pairKey(a.record->id, b.record->id);
        bool reported = touching.count(key) != 0;
        bool touchingAtEnd = false;
        for (int k = reported ? steps : 1; k <= steps; ++k) {
            double t = double(k) / steps;
            Pose pa = Pose::lerp(a.from, a.to, t), pb = Pose::lerp(b.from, b.to, t);
            if (norm(pa.position - pb.position) > a.reach + b.reach) continue;
            placedA.place(*a.record->body, pa.transform());
            placedB.place(*b.record->body, pb.transform());
            auto point = touch(placedA, placedB);
            if (!point) continue;
            if (k == steps) touchingAtEnd = true;
            if (!reported) {
                reported = true;
                PhysicsContact c{a.record->body, b.record->body, a.node->weak_from_this().lock(), b.node->weak_from_this().lock(), *point};
                found.push_back({t, a.order, b.order, std::move(c)});
            }
            if (k < steps) k = steps - 1;  // only the end pose matters now
        }
        if (touchingAtEnd) nowTouching.insert(key);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

size_t PhysicsWorld::bodyCount() const { return impl_->dynamics->bodyCount(); }

void PhysicsWorld::simulate(Scene& scene, double dt) {
    Impl& w = *impl_;
    ++w.frame;
    w.entries.clear();
    w.collect(scene, Transform::identity(), false);
    for (auto it = w.records.begin(); it != w.records.end();) {
        if (it->second.seenFrame == w.frame) {
            ++it;
            continue;
        }
        if (it->second.handle) w.dynamics->destroy(it->second.handle);
        it = w.records.erase(it);
    }

    double stepDt = std::max(0.0, dt * speed);
    uint32_t pushMask = 0;
    for (const auto& e : w.entries)
        if (e.record->body->isDynamic) pushMask |= e.record->body->collisionBitMask;
    for (auto& e : w.entries) w.prepare(e, stepDt, pushMask);
    if (stepDt > 0) w.dynamics->step(stepDt, gravity);
    for (auto& e : w.entries) w.finish(e);

    std::vector<Found> found = w.sweep();
    if (found.empty()) return;
    // Delivery touches nothing of this world: a callback may even end the scene.
    auto delegate = contactDelegate.lock();
    if (!delegate) return;
    for (const auto& f : found) delegate->didBeginContact(f.contact);
}

} // namespace sk
