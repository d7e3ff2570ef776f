// Parked members in the sweep: they meet what the boxes would have them meet (every swept body
// whose box meets theirs, of a kind they report with, outside their group, and the members of
// other groups), but are first ruled out in their anchor's frame, and swept only when a pair
// is left.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"

namespace sk {

void PhysicsWorld::Impl::meetGroups(std::vector<Found>& found) {
    const auto groups = parking.withMembers();
    if (groups.empty()) return;
    const size_t general = boxes.size();
    for (size_t i = 0; i < general; ++i)
        for (ParkedGroup* g : groups)
            if (boxes[i].group != g->anchor) meetGroup(boxes[i].index, boxes[i], *g, found);
    for (size_t k = 0; k < groups.size(); ++k) {
        for (size_t l = k + 1; l < groups.size(); ++l) {
            // The smaller group's members near the other's circle are swept and met with it.
            ParkedGroup& g = groups[k]->members.size() <= groups[l]->members.size() ? *groups[k] : *groups[l];
            ParkedGroup& h = &g == groups[k] ? *groups[l] : *groups[k];
            if ((g.contactTests & h.categories) == 0 && (h.contactTests & g.categories) == 0) continue;
            g.bound(frame);
            h.bound(frame);
            const Point hc = h.scene.apply(h.centre);
            const double hr = h.most * h.spread + h.reach(h.radiusMost, h.wanderMost) + h.margin;
            for (const ParkedGroup::Member& m : g.members) {
                if ((m.contactTest & h.categories) == 0 && (h.contactTests & m.category) == 0) continue;
                const Point d = g.scene.apply(m.centre) - hc;
                const double reach = hr + g.reach(m.radius, m.wander) + g.margin;
                if (d.x * d.x + d.y * d.y > reach * reach) continue;
                auto index = memberSwept(g, m);
                if (!index) continue;
                meetGroup(*index, Box{m.record->member.bounds, *index, m.category, m.contactTest, g.anchor}, h, found);
            }
        }
    }
}

// The swept body (its index and box) against the members of g it may meet.
void PhysicsWorld::Impl::meetGroup(size_t index, const Box& box, ParkedGroup& g, std::vector<Found>& found) {
    using physics::world::norm;
    if ((box.contactTest & g.categories) == 0 && (g.contactTests & box.category) == 0) return;
    g.bound(frame);
    const Bounds& bx = box.bounds;
    const Point x{(bx.minX + bx.maxX) / 2, (bx.minY + bx.maxY) / 2};
    const double rx = norm(Point{bx.maxX - bx.minX, bx.maxY - bx.minY}) / 2 + g.margin;
    // Distances in the anchor's frame are at least those in the scene over `most`, at most
    // over `least`.
    const Point local = g.inverse.apply(x);
    if (g.least > 0) {
        const double apart = (norm(local - g.centre) - g.spread) * g.least;
        if (apart > rx + g.reach(g.radiusMost, g.wanderMost)) return;
    }
    const double rxLocal = g.least > 0 ? rx / g.least : 0;
    // The body seen from the anchor, worked out for the first member near it.
    bool seenChecked = false;
    std::optional<physics::world::SeenFromAnchor> seen;
    for (const ParkedGroup::Member& m : g.members) {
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
            seen = g.seenFrom(swept[index]);
        }
        if (seen && g.misses(swept[index], *seen, m)) continue;
        auto other = memberSwept(g, m);
        if (!other || !bx.overlaps(m.record->member.bounds)) continue;
        Swept* a = &swept[index];
        Swept* b = &swept[*other];
        if (a->order > b->order) std::swap(a, b);
        meet(*a, *b, found);
    }
}

// A parked member's sweep this step, worked out once (its index in the sweep list), or
// nothing when it meets nothing.
std::optional<size_t> PhysicsWorld::Impl::memberSwept(const ParkedGroup& g, const ParkedGroup::Member& m) {
    using physics::world::endAt, physics::world::placeIn, physics::world::sameBits;
    Record& r = *m.record;
    if (meetsNothing(*r.body)) return std::nullopt;
    if (r.member.frame == frame) return r.member.index;
    // Its end at the last step, if worked out then, is where it starts; an anchor that has not
    // moved leaves it there.
    const bool lastKnown = r.member.frame + 1 == frame && g.beforeFrame + 1 == frame;
    const SweptEnd from = lastKnown ? r.member.end : endAt(placeIn(r, g.before));
    const SweptEnd to = lastKnown && sameBits(g.scene, g.before) ? from : g.endOf(r);
    r.member.end = to;
    Swept s{&r, m.node, m.order, from.pose, to.pose, to.transform, from.cos, from.sin, to.cos, to.sin};
    shedPairs(r);
    r.member.bounds = travel(s, r, from.transform);
    r.member.frame = frame;
    r.member.index = swept.size();
    swept.push_back(s);
    return r.member.index;
}

} // namespace sk
