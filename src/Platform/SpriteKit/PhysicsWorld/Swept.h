#pragma once
// One step's view of a body that may meet others: its travel (Swept), the box it may take up
// during the step (Box), the kinds of boxes by masks and group, so that pairs that never report
// are not even looked at (Kind), and a begin-contact found (Found).
#include <cstdint>
#include <vector>

#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/PhysicsWorld/Records.h"

namespace sk::physics::world {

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
inline double relativeMotion(const Swept& a, const Swept& b) {
    Point d0 = b.from.position - a.from.position;
    Point d1 = b.to.position - a.to.position;
    Point dd = d1 - d0;
    auto drift = [&](Point d) { return norm(dd - Point{-d.y, d.x} * a.turn); };
    return std::max(drift(d0), drift(d1)) + std::abs(b.turn - a.turn) * b.reach + a.shapeMotion + b.shapeMotion;
}

struct Found {
    double time;  // fraction of the step at which the pair first touched
    size_t orderA, orderB;
    PhysicsContact contact;
};

} // namespace sk::physics::world
