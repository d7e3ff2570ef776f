// The broad phase and the swept pair test: the boxes bodies may take up during the step, sorted
// by left edge and met by kind; a pair whose boxes meet is tested at sub-steps, each body placed
// once per sub-step whatever the number of its pairs, and a begin-contact is found at the first
// sub-step at which the pair touches.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"

namespace sk {

namespace {

constexpr int kMaxSubSteps = 64;

} // namespace

// The transform, cosine and sine of an end known by its pose alone: what they were worked out to
// when the pose was.
void PhysicsWorld::Impl::completeTrig(SweptEnd& end) {
    end.cos = std::cos(end.pose.angle);
    end.sin = std::sin(end.pose.angle);
    end.transform = end.pose.transform(end.cos, end.sin);
}

// The rest of s from its two ends: how far it moves and where it may be during the step.
auto PhysicsWorld::Impl::travel(Swept& s, const Record& r, const Transform& fromTransform) -> Bounds {
    using physics::world::norm, physics::world::shapeChange, physics::world::shapeNorm;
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

auto PhysicsWorld::Impl::sweep() -> std::vector<Found> {
    swept.clear();
    swept.reserve(entries.size() + parking.memberCount());  // parked members join during the tests: no reallocation
    boxes.clear();
    cacheUsed = 0;
    placements.clear();
    parking.startSweep();
    for (size_t i = 0; i < entries.size(); ++i) {
        Record& r = *entries[i].record;
        const PhysicsBody& b = *r.body;
        shedPairs(r);
        if (meetsNothing(b)) {
            // Its end's trigonometry waits until a sweep starts from it.
            r.sweptTo = SweptEnd{r.pose, {}, 0, 0};
            r.sweptToTrig = false;
            continue;
        }
        Pose to = r.pose;
        double cosTo = r.poseTrig ? r.poseCos : std::cos(to.angle), sinTo = r.poseTrig ? r.poseSin : std::sin(to.angle);
        Transform toTransform = to.transform(cosTo, sinTo);
        if (r.sweptTo && !r.sweptToTrig) completeTrig(*r.sweptTo);
        SweptEnd start = r.sweptTo.value_or(SweptEnd{to, toTransform, cosTo, sinTo});
        r.sweptTo = SweptEnd{to, toTransform, cosTo, sinTo};
        r.sweptToTrig = true;
        Swept s{&r, entries[i].node, entries[i].order, start.pose, to, toTransform, start.cos, start.sin, cosTo, sinTo};
        boxes.push_back({travel(s, r, start.transform), swept.size(), s.category, s.contactTest, r.steady && !plain ? r.anchor : nullptr});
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

// Each sorted box's kind, and which kinds meet; every kind starts with no active box.
void PhysicsWorld::Impl::sortKinds() {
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

// The sub-step slots (SubSteps.h), placements' and anchor inverses' alike.
namespace physics::world {

int& SubStepSlots::slot(int& head, int k, int steps) {
    int* last = &head;
    for (int i = head; i >= 0; i = grids_[size_t(i)].next) {
        const Grid& g = grids_[size_t(i)];
        if (k * g.steps % steps == 0) return slots_[g.base + size_t(k * g.steps / steps)];
        last = &grids_[size_t(i)].next;
    }
    *last = int(grids_.size());
    grids_.push_back({steps, slots_.size(), -1});
    slots_.resize(slots_.size() + size_t(steps) + 1, -1);
    return slots_[grids_.back().base + size_t(k)];
}

} // namespace physics::world

bool PhysicsWorld::Impl::isPlaced(Swept& s, int k, int steps) { return placements.slot(s.grids, k, steps) >= 0; }

// The body placed at sub-step k of `steps` (at k / steps of the step), as an index into the
// cache: each body is placed once per step and sub-step, whatever the number of pairs it is in.
size_t PhysicsWorld::Impl::placed(Swept& s, int k, int steps) {
    int& at = placements.slot(s.grids, k, steps);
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

auto PhysicsWorld::Impl::testPair(Swept& a, Swept& b, bool reported, std::vector<Found>& found) -> Outcome {
    using physics::world::norm, physics::world::relativeMotion, physics::world::touches, physics::world::touch,
        physics::world::separation, physics::world::depth, physics::world::kFewOpsRounding, physics::world::coordinateSum;
    Point d0 = b.from.position - a.from.position;
    Point dd = (b.to.position - a.to.position) - d0;
    double reach = a.reach + b.reach;
    auto apart = [&] { return Outcome{false, norm(d0 + dd) - reach}; };
    // Origins move in straight lines, so their nearest approach during the step is exact but for
    // rounding, which grows with their coordinates (as the placed shapes' does).
    double len2 = dd.x * dd.x + dd.y * dd.y;
    double t0 = len2 > 0 ? std::clamp(-(d0.x * dd.x + d0.y * dd.y) / len2, 0.0, 1.0) : 0.0;
    const double originsRounding = kFewOpsRounding * (reach + coordinateSum(a.from.position) + coordinateSum(a.to.position) +
                                                      coordinateSum(b.from.position) + coordinateSum(b.to.position));
    if (!plain && norm(d0 + dd * t0) > reach + originsRounding) return apart();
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
        if (gap > kFewOpsRounding * (a.radius + b.radius + coordinateSum(pa) + coordinateSum(pb)) && !plain) {
            if (k == steps) return {false, gap};
            continue;
        }
        // One body placed (one placed already at this time, if any): the other is not when
        // its circle stays clear of the first's box (it cannot touch), unless the pair's
        // slack needs both.
        if ((!slow || k != steps) && !plain) {
            const bool bFirst = isPlaced(b, k, steps) || !isPlaced(a, k, steps);
            const Swept& other = bFirst ? a : b;
            const Point centre = bFirst ? pa : pb;
            const Placed& first = cache[placed(bFirst ? b : a, k, steps)];
            const Bounds& box = first.bounds;
            const double dx = std::max({box.minX - centre.x, 0.0, centre.x - box.maxX});
            const double dy = std::max({box.minY - centre.y, 0.0, centre.y - box.maxY});
            const double reach = other.radius + 2 * t * (1 - t) * other.centreTurn + kFewOpsRounding * coordinateSum(centre);
            if (dx * dx + dy * dy > reach * reach || parking.clearOf(bFirst ? a : b, first, k, steps)) {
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

} // namespace sk
