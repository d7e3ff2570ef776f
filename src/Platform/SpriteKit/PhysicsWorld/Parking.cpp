// Parking's life cycle and the poses of parked bodies: a body parks after a step it stayed steady
// through, stays parked while the walk finds it placed as when parked, and leaves with the poses
// it would have had.
#include "Platform/SpriteKit/PhysicsWorld/Parking.h"

#include "Platform/SpriteKit/PhysicsWorld/PoseMath.h"

namespace sk::physics::world {

namespace {

constexpr double kMostParkedStretch = 1e3;  // a body scaled more than this in its anchor is not parked

// The anchor's scale and shear as the body was parked with, but for rounding.
bool nearShape(const Pose& p, const double (&shape)[3]) {
    const double size = std::max({1.0, std::abs(shape[0]), std::abs(shape[1])});
    const double within = kAnchorShapeRounding * size;
    return std::abs(p.xScale - shape[0]) <= within && std::abs(p.yScale - shape[1]) <= within &&
           std::abs(p.shear - shape[2]) <= within;
}

} // namespace

Transform placeIn(const Record& r, Transform anchorScene) {
    for (size_t i = r.anchorDepth; i < r.chain.size(); ++i) anchorScene = anchorScene * r.chain[i].local;
    return anchorScene;
}

SweptEnd endAt(const Transform& scene) {
    SweptEnd end;
    end.pose = Pose::fromTransform(scene, end.cos, end.sin);
    end.transform = end.pose.transform(end.cos, end.sin);
    return end;
}

SweptEnd ParkedGroup::endOf(const Record& r) const {
    if (r.chain.size() == r.anchorDepth) return {pose, pose.transform(cos, sin), cos, sin};
    return endAt(placeIn(r, scene));
}

// The group's anchor transform for this step (the first of its members to ask works it out).
// An anchor that has not moved keeps its pose.
void Parking::anchorAt(ParkedGroup& g, const Transform& scene) {
    if (g.frame == frame_) return;
    g.before = g.scene;
    g.beforePose = g.pose;
    g.beforeFrame = g.frame;
    g.scene = scene;
    if (g.beforeFrame == 0 || !sameBits(g.scene, g.before)) g.pose = Pose::fromTransform(scene, g.cos, g.sin);
    g.frame = frame_;
    g.members.clear();
    g.categories = g.contactTests = 0;
    touched_.push_back(&g);
}

// What holds then is what group() would find: the body's span goes on.
bool Parking::keeps(Record& r, Node& node, size_t order, size_t depth, ScenePath& path) {
    Parked& p = r.parked;
    if (r.chain.size() != depth || r.anchorDepth + p.held != depth || &path.node(r.anchorDepth) != r.anchor) return false;
    for (size_t i = 0; i < p.held; ++i) {
        if (!p.below[i].same(path.node(r.anchorDepth + 1 + i))) return false;
    }
    const PhysicsBody& b = *r.body;
    if (!(Settings::of(b) == p.with)) return false;
    ParkedGroup& g = *p.group;
    if (g.frame != frame_) anchorAt(g, path.sceneAt(r.anchorDepth, r.chain));
    if (g.beforeFrame + 1 != frame_ || !nearShape(g.pose, p.anchorShape)) return false;
    r.lastSpan = r.span;
    r.steady = true;
    g.members.push_back({order, &node, &r, p.centre, p.radius, p.wander, b.categoryBitMask, b.contactTestBitMask,
                         p.with.isDynamic && !p.with.isResting});
    g.categories |= b.categoryBitMask;
    g.contactTests |= b.contactTestBitMask;
    return true;
}

// Its pose at the last step is worked out, and the engine is given it (it was not told of the
// moves since).
void Parking::unpark(Record& r) {
    ParkedGroup& g = *r.parked.group;
    const Transform& last = g.frame + 1 == frame_ ? g.scene : g.before;
    SweptEnd end = endAt(placeIn(r, last));
    r.pose = end.pose;
    r.poseTrig = true;
    r.poseCos = end.cos;
    r.poseSin = end.sin;
    r.sweptTo = end;
    r.sweptToTrig = true;
    if (r.engine.handle && r.parked.with.isDynamic) dynamics_.setPose(r.engine.handle, end.pose.position, end.pose.angle);
    r.parked.group = nullptr;
}

// A member leaves after the walk: an entry with its pose now from its anchor's.
void Parking::unparkNow(ParkedGroup& g, size_t index, std::vector<Entry>& entries) {
    const ParkedGroup::Member m = g.members[index];
    g.members.erase(g.members.begin() + long(index));
    unpark(*m.record);
    SweptEnd now = endAt(placeIn(*m.record, g.scene));
    Entry& e = entries.emplace_back(Entry{m.record, m.node, {}, false, now.pose});
    e.cos = now.cos;
    e.sin = now.sin;
    e.order = m.order;
}

std::span<ParkedGroup* const> Parking::withMembers() {
    std::erase_if(touched_, [&](const ParkedGroup* g) { return g->frame != frame_ || g->members.empty(); });
    return touched_;
}

// The engine would do nothing with such a body but take the poses it is given.
void Parking::park(Entry& e) {
    Record& r = *e.record;
    const PhysicsBody& b = *r.body;
    const EngineSide& engine = r.engine;
    if (!r.steady || !r.anchor || !engine.handle || engine.fixtures) return;
    if (b.isDynamic && (b.pinned || b.affectedByGravity || engine.velocity != Vector{} || engine.angularVelocity != 0 ||
                        b.velocity != engine.velocity || b.angularVelocity != engine.angularVelocity ||
                        b.isResting != engine.resting))
        return;
    // Its place in the anchor's coordinates, for the tests against the group.
    Transform k = placeIn(r, Transform::identity());
    double stretch, least;
    stretchesOf(k, stretch, least);
    const size_t held = r.chain.size() - r.anchorDepth;
    Parked& p = r.parked;
    if (!(stretch <= kMostParkedStretch) || held > p.below.size()) return;
    p.held = held;
    for (size_t i = 0; i < held; ++i) p.below[i] = r.chain[r.anchorDepth + i];
    ParkedGroup& g = groups_[r.anchor];
    g.anchor = r.anchor;
    anchorAt(g, p.anchorScene);
    p.group = &g;
    p.with = Settings::of(b);
    p.anchorShape[0] = g.pose.xScale;
    p.anchorShape[1] = g.pose.yScale;
    p.anchorShape[2] = g.pose.shear;
    p.centre = k.apply(r.centre);
    p.radius = r.radius * stretch;
    p.wander = norm({k.tx, k.ty}) + norm(r.centre) * stretch;
}

} // namespace sk::physics::world
