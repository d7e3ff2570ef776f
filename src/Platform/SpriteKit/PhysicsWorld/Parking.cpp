// Parking on turning anchors: a body still relative to a node that moves (a turning target and
// what is stuck in it) leaves the walk and the engine, and its pose is its anchor's transform
// times its chain below the anchor, worked out only where a test needs it. The tests against a
// group's members rule members out in the anchor's frame first; any pair they cannot rule out is
// swept like any other (memberSwept), so parking never changes what a step finds.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"

#include <numbers>

namespace sk {

namespace {

constexpr double kMostParkedStretch = 1e3;  // a body scaled more than this in its anchor is not parked

} // namespace

// The group's anchor transform for this step (the first of its members to ask works it out).
// An anchor that has not moved keeps its pose.
void PhysicsWorld::Impl::anchorAt(Rigid& g, const Transform& scene) {
    if (g.frame == frame) return;
    g.before = g.scene;
    g.beforePose = g.pose;
    g.beforeFrame = g.frame;
    g.scene = scene;
    if (g.beforeFrame == 0 || !sameBits(g.scene, g.before)) g.pose = Pose::fromTransform(scene, g.cos, g.sin);
    g.frame = frame;
    g.members.clear();
    g.categories = g.contactTests = 0;
    touched.push_back(&g);
}

// A parked body stays parked while its span goes on (its path below the anchor is the same),
// its anchor's scene scale and shear are as when it was parked (but for rounding), and its
// settings are unchanged: group() would find the span going on, without its pose worked out.
bool PhysicsWorld::Impl::staysParked(Record& r, size_t depth) {
    if (r.chain.size() != depth || r.anchorDepth + r.held != depth || path[r.anchorDepth].node != r.anchor) return false;
    for (size_t i = 0; i < r.held; ++i) {
        if (!r.below[i].same(*path[r.anchorDepth + 1 + i].node)) return false;
    }
    if (!(Settings::of(*r.body) == r.parkedWith)) return false;
    Rigid& g = *r.rigid;
    if (g.frame != frame) anchorAt(g, sceneTransformAt(r.anchorDepth, r));
    if (g.beforeFrame + 1 != frame || !nearShape(g.pose, r.anchorShape)) return false;
    r.lastSpan = r.span;
    r.steady = true;
    return true;
}

// The anchor's scale and shear as when the body was parked, but for rounding (a turning
// anchor's are worked out anew each step): its own then change far less than group() allows.
bool PhysicsWorld::Impl::nearShape(const Pose& p, const double (&shape)[3]) {
    const double size = std::max({1.0, std::abs(shape[0]), std::abs(shape[1])});
    const double within = kAnchorShapeRounding * size;
    return std::abs(p.xScale - shape[0]) <= within && std::abs(p.yScale - shape[1]) <= within &&
           std::abs(p.shear - shape[2]) <= within;
}

// The body's scene transform, given its anchor's (the walk's product, link by link).
Transform PhysicsWorld::Impl::placeIn(const Record& r, Transform t) {
    for (size_t i = r.anchorDepth; i < r.chain.size(); ++i) t = t * r.chain[i].local;
    return t;
}

SweptEnd PhysicsWorld::Impl::endAt(const Transform& scene) {
    SweptEnd end;
    end.pose = Pose::fromTransform(scene, end.cos, end.sin);
    end.transform = end.pose.transform(end.cos, end.sin);
    return end;
}

// Where a member of g is at this step; one on the anchor itself is where the anchor is.
SweptEnd PhysicsWorld::Impl::memberEnd(const Rigid& g, const Record& r) {
    if (r.chain.size() == r.anchorDepth) return {g.pose, g.pose.transform(g.cos, g.sin), g.cos, g.sin};
    return endAt(placeIn(r, g.scene));
}

// The body leaves its parking before this step's work on it: its pose at the last step is
// worked out, and the engine is given it (it was not told of the moves since).
void PhysicsWorld::Impl::unpark(Record& r) {
    Rigid& g = *r.rigid;
    const Transform& last = g.frame + 1 == frame ? g.scene : g.before;
    SweptEnd end = endAt(placeIn(r, last));
    r.pose = end.pose;
    r.poseTrig = true;
    r.poseCos = end.cos;
    r.poseSin = end.sin;
    r.sweptTo = end;
    r.sweptToTrig = true;
    if (r.handle && r.parkedWith.isDynamic) dynamics->setPose(r.handle, end.pose.position, end.pose.angle);
    r.rigid = nullptr;
}

// A member leaves its parking after the walk: an entry with its pose now from its anchor's.
void PhysicsWorld::Impl::unparkNow(Rigid& g, size_t index) {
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
void PhysicsWorld::Impl::park(Entry& e) {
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

// Parked members meet what the boxes above would have them meet: every swept body whose box
// meets theirs, of a kind they report with, outside their group; and the members of other
// groups. Members are first ruled out in their anchor's frame by a circle that holds their box.
void PhysicsWorld::Impl::meetGroups(std::vector<Found>& found) {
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
double PhysicsWorld::Impl::reachOf(const Rigid& g, double radius, double wander) {
    return std::numbers::sqrt2 * extentOf(g, radius, wander);
}

// The half-size of a square around that centre that holds the box (rounding included).
double PhysicsWorld::Impl::extentOf(const Rigid& g, double radius, double wander) {
    return (g.most * (radius + g.turn * wander) + g.move) * kBoundGrowth + g.margin;
}

// The group's anchor transform and members, as the tests against it need them (once a step).
void PhysicsWorld::Impl::workOutBounds(Rigid& g) {
    const Transform& t = g.scene;
    // An anchor that has not moved since bounds were worked out from `before` keeps them.
    const bool still = sameBits(t, g.before);
    if (!(still && g.boundsFrame != 0 && g.boundsFrame == g.beforeFrame)) {
        stretchesOf(t, g.most, g.least);
        if (g.least < kFlatStretch * g.most) g.least = 0;
        g.inverse = t.inverted();
    }
    g.beforeInverse = still ? g.inverse : g.before.inverted();
    g.boundsFrame = frame;
    g.move = norm(Point{t.tx - g.before.tx, t.ty - g.before.ty});
    g.turn = grownTurn(std::abs(physics::normalizedAngle(g.pose.angle - g.beforePose.angle)));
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
        g.spread *= 1 + kFewOpsRounding;
    }
    const double size = std::abs(t.tx) + std::abs(t.ty) + g.most * (norm(g.centre) + g.spread + g.radiusMost + g.wanderMost);
    g.margin = kRouteRounding + kFewOpsRounding * size;
    for (Rigid::Member& m : g.members) {
        m.extent = extentOf(g, m.radius, m.wander);
        if (g.least > 0) m.localReach = std::numbers::sqrt2 * m.extent / g.least;
    }
}

// The swept body (its index and box) against the members of g it may meet.
void PhysicsWorld::Impl::meetGroup(size_t index, const Box& box, Rigid& g, std::vector<Found>& found) {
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
std::optional<size_t> PhysicsWorld::Impl::memberSwept(const Rigid& g, const Rigid::Member& m) {
    Record& r = *m.record;
    if (meetsNothing(*r.body)) return std::nullopt;
    if (r.sweptFrame == frame) return r.sweptIndex;
    // Its end at the last step, if worked out then, is where it starts.
    const bool lastKnown = r.parkedEndFrame + 1 == frame && g.beforeFrame + 1 == frame;
    const SweptEnd from = lastKnown ? r.parkedEnd : endAt(placeIn(r, g.before));
    // An anchor that has not moved leaves it where it was.
    const SweptEnd to = lastKnown && sameBits(g.scene, g.before) ? from : memberEnd(g, r);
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

// The body's LocalPlace, made with its shape box when first needed.
LocalPlace& PhysicsWorld::Impl::localOf(Record& r) {
    if (!r.local) {
        r.local = std::make_unique<LocalPlace>();
        r.local->shapeBox = shapeBoxOf(*r.body);
    }
    return *r.local;
}

// The same, with a parked body's place in its anchor worked out for its span.
LocalPlace& PhysicsWorld::Impl::parkedPlaceOf(Record& r) {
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
std::optional<SeenFromAnchor> PhysicsWorld::Impl::seenFrom(const Swept& s, const Rigid& g) {
    if (g.least == 0 || g.turn > kMostCheckedTurn || !s.record->body->circles().empty()) return std::nullopt;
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
    const double relative = grownTurn(std::abs(s.turn - turn));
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
bool PhysicsWorld::Impl::missesMember(const Swept& s, const SeenFromAnchor& seen, const Rigid& g, const Rigid::Member& m) {
    Record& r = *m.record;
    if (!r.body->circles().empty()) return false;
    const LocalPlace& l = parkedPlaceOf(r);
    if (l.least < kFlatStretch) return false;
    // s's origin relative to the member's at both ends, in the scene.
    const Point w0 = s.from.position - g.before.apply(l.origin), w1 = s.to.position - g.scene.apply(l.origin);
    const double bend = (g.turn * g.turn * std::max(norm(w0), norm(w1)) + 2 * g.turn * norm(w1 - w0)) / 8 + seen.turnBend;
    const double margin = (bend * kBoundGrowth + g.margin) / g.least + kFewOpsRounding * (seen.far + l.far);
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
bool PhysicsWorld::Impl::clearOf(const Swept& member, const Placed& other, int k, int steps) {
    Record& r = *member.record;
    if (!r.rigid || !other.circles.empty()) return false;
    Rigid& g = *r.rigid;
    if (g.boundsFrame != frame || g.least == 0 || g.turn > kMostCheckedTurn) return false;
    const LocalPlace& l = parkedPlaceOf(r);
    if (l.least < kFlatStretch) return false;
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
    const double margin = (bend * kBoundGrowth + g.margin) / (g.least * l.least);
    const Bounds& box = l.shapeBox;
    for (const auto& piece : other.polygons) {
        Bounds seen{INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (Point q : piece) {
            const Point p = toMember.apply(q);
            seen.add({p.x, p.x, p.y, p.y});
        }
        // Rounding grows with the distance from the member's origin.
        const double slack = margin + kFewOpsRounding * std::max({std::abs(seen.minX), std::abs(seen.maxX),
                                                                  std::abs(seen.minY), std::abs(seen.maxY)});
        if (seen.minX <= box.maxX + slack && box.minX - slack <= seen.maxX && seen.minY <= box.maxY + slack &&
            box.minY - slack <= seen.maxY)
            return false;
    }
    return true;
}

} // namespace sk
