// The checks against a group's members in its anchor's frame: what rules a pair with a parked
// member out before the member's poses are worked out. Each check only rules out pairs the
// swept test would find apart at every sub-step; its margins hold the rounding of both routes.
#include <numbers>

#include "Platform/SpriteKit/PhysicsWorld/Parking.h"
#include "Platform/SpriteKit/PhysicsWorld/PoseMath.h"

namespace sk::physics::world {

namespace {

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

} // namespace

// Once a step; an anchor that has not moved since the bounds were worked out from `before`
// keeps them, and members parked as before keep their centre and spread.
void ParkedGroup::workOutBounds(uint64_t step) {
    const Transform& t = scene;
    const bool still = sameBits(t, before);
    if (!(still && boundsFrame != 0 && boundsFrame == beforeFrame)) {
        stretchesOf(t, most, least);
        if (least < kFlatStretch * most) least = 0;
        inverse = t.inverted();
    }
    beforeInverse = still ? inverse : before.inverted();
    boundsFrame = step;
    move = norm(Point{t.tx - before.tx, t.ty - before.ty});
    turn = grownTurn(std::abs(physics::normalizedAngle(pose.angle - beforePose.angle)));
    const bool same = spanned.size() == members.size() &&
                      std::equal(members.begin(), members.end(), spanned.begin(), [](const Member& m, const auto& k) {
                          return m.centre.x == k[0] && m.centre.y == k[1] && m.radius == k[2] && m.wander == k[3];
                      });
    if (!same) {
        Bounds box{INFINITY, -INFINITY, INFINITY, -INFINITY};
        radiusMost = wanderMost = 0;
        spanned.clear();
        for (const Member& m : members) {
            box.add({m.centre.x, m.centre.x, m.centre.y, m.centre.y});
            radiusMost = std::max(radiusMost, m.radius);
            wanderMost = std::max(wanderMost, m.wander);
            spanned.push_back({m.centre.x, m.centre.y, m.radius, m.wander});
        }
        centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
        spread = 0;
        for (const Member& m : members) spread = std::max(spread, norm(m.centre - centre));
        spread *= 1 + kFewOpsRounding;
    }
    const double size = std::abs(t.tx) + std::abs(t.ty) + most * (norm(centre) + spread + radiusMost + wanderMost);
    margin = kFewOpsRounding * size;
    for (Member& m : members) {
        m.extent = extent(m.radius, m.wander);
        if (least > 0) m.localReach = std::numbers::sqrt2 * m.extent / least;
    }
}

std::optional<SeenFromAnchor> ParkedGroup::seenFrom(const Swept& s) const {
    if (least == 0 || turn > kMostCheckedTurn || !s.record->body->circles().empty()) return std::nullopt;
    const Bounds& own = localOf(*s.record).shapeBox;
    const Transform from = beforeInverse * s.from.transform(s.cosFrom, s.sinFrom);
    const Transform to = inverse * s.toTransform;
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
    const double relative = grownTurn(std::abs(s.turn - physics::normalizedAngle(pose.angle - beforePose.angle)));
    seen.turnBend = relative * (relative * s.reach + 2 * s.shapeMotion) / 8;
    return seen;
}

// Seen from the anchor's pose that puts m where its own pose has it, m stays put and every point
// of s stays within `bend` of the hull of s's box at both ends: m is missed when its box clears
// that hull, grown by bend and the margins, along s's travel or a side of either box.
bool ParkedGroup::misses(const Swept& s, const SeenFromAnchor& seen, const Member& m) const {
    Record& r = *m.record;
    if (!r.body->circles().empty()) return false;
    const LocalPlace& l = parkedPlaceOf(r);
    if (l.least < kFlatStretch) return false;
    // s's origin from m's at both ends; how far s's points stray from their chords (scene units).
    const Point w0 = s.from.position - before.apply(l.origin), w1 = s.to.position - scene.apply(l.origin);
    const double bend = (turn * turn * std::max(norm(w0), norm(w1)) + 2 * turn * norm(w1 - w0)) / 8 + seen.turnBend;
    const double grow = (bend * kBoundGrowth + margin) / least + kFewOpsRounding * (seen.far + l.far);
    for (size_t k = 0; k < seen.axes.size(); ++k) {
        double lo, hi;
        extentAlong(seen.axes[k], l.corners, lo, hi);
        const double apart = grow * seen.length[k];
        if (lo - seen.hi[k] > apart || seen.lo[k] - hi > apart) return true;
    }
    for (size_t k = 0; k < l.normals.size(); ++k) {
        double lo, hi;
        extentAlong(l.normals[k], seen.corners, lo, hi);
        if (l.lo[k] - hi > grow || lo - l.hi[k] > grow) return true;
    }
    return false;
}

// Seen from where the anchor's pose at the sub-step puts the member, every piece of `other` lies
// beyond a side of the member's shape box by more than the member's straight path strays from
// the anchor's arc, and rounding.
bool Parking::clearOf(const Swept& member, const Placed& other, int k, int steps) {
    Record& r = *member.record;
    if (!r.parked.group || !other.circles.empty()) return false;
    ParkedGroup& g = *r.parked.group;
    if (g.boundsFrame != frame_ || g.least == 0 || g.turn > kMostCheckedTurn) return false;
    const LocalPlace& l = parkedPlaceOf(r);
    if (l.least < kFlatStretch) return false;
    const double t = double(k) / steps;
    if (g.atFrame != frame_) {
        g.atFrame = frame_;
        g.grids = -1;
    }
    int& at = anchorSlots_.slot(g.grids, k, steps);
    if (at < 0) {
        at = int(anchorInverses_.size());
        anchorInverses_.push_back(Pose::lerp(g.beforePose, g.pose, t).transform().inverted());
    }
    const Transform toMember = l.inverse * anchorInverses_[size_t(at)];
    // A chord of an arc turned by `turn` at radius w strays at most w turn^2 t(1 - t) / 2 from it.
    const double bend = g.most * l.offset * g.turn * g.turn * t * (1 - t) / 2;
    const double grow = (bend * kBoundGrowth + g.margin) / (g.least * l.least);
    const Bounds& box = l.shapeBox;
    for (const auto& piece : other.polygons) {
        Bounds seen{INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (Point q : piece) {
            const Point p = toMember.apply(q);
            seen.add({p.x, p.x, p.y, p.y});
        }
        // Rounding grows with the distance from the member's origin.
        const double slack = grow + kFewOpsRounding * std::max({std::abs(seen.minX), std::abs(seen.maxX),
                                                                std::abs(seen.minY), std::abs(seen.maxY)});
        if (seen.minX <= box.maxX + slack && box.minX - slack <= seen.maxX && seen.minY <= box.maxY + slack &&
            box.minY - slack <= seen.maxY)
            return false;
    }
    return true;
}

} // namespace sk::physics::world
