#pragma once
// Parking on turning anchors. A body steady relative to a node that moves (a turning target and
// what is stuck in it), that nothing in the engine moves, leaves the walk and the engine: its
// pose is its anchor's transform times its links below the anchor, worked out only where a
// test needs it. Parking never changes what a step finds: a pair with a parked member is either
// ruled out by a check in the anchor's frame whose margins hold its rounding (Margins.h), or
// swept like any other; a body leaves with the pose, sweep start and engine pose it would have
// had. Without it a played run takes 16% more instructions (3,035M against 2,619M: seed 7,
// classic 1, autoplay 600).
//
// The step calls, in order: startStep; keeps (or unpark) for each parked body the walk finds;
// releaseCarried before the engine's step and readRest after it; startSweep, withMembers and
// clearOf in the sweep; park for each walked body after it; endStep.
#include <numbers>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "Platform/SpriteKit/PhysicsDynamics.h"
#include "Platform/SpriteKit/PhysicsWorld/Margins.h"
#include "Platform/SpriteKit/PhysicsWorld/Records.h"
#include "Platform/SpriteKit/PhysicsWorld/ScenePath.h"
#include "Platform/SpriteKit/PhysicsWorld/SubSteps.h"
#include "Platform/SpriteKit/PhysicsWorld/Swept.h"

namespace sk::physics::world {

// A swept body's shape box seen from a turning group's anchor at both ends of the step: its
// corners (the first four at the start) and the largest of their coordinates; the normals (any
// length) to its travel there and to its box's sides at both ends, their lengths and the
// corners' extent along each; and the bend its own turn relative to the anchor and its
// reshaping give its path there, in scene units.
struct SeenFromAnchor {
    std::array<Point, 8> corners;
    double far = 0;
    std::array<Point, 5> axes;
    std::array<double, 5> length, lo, hi;
    double turnBend = 0;
};

// The bodies parked relative to one anchor node this step, and the anchor's poses.
struct ParkedGroup {
    struct Member {
        size_t order;  // in the walk
        Node* node;
        Record* record;
        Point centre;  // Parked::centre and the rest, copied for the scan
        double radius, wander;
        uint32_t category, contactTest;
        // Dynamic and awake when parked: the engine says when it comes to rest. (Parked at
        // rest, it stays so: it has no shapes in the engine and is given nothing.)
        bool dynamic;
        // With the group's bounds: extent() for it, and how far its circle reaches in the
        // anchor's frame (that over the least stretch, times the square root of 2).
        double extent = 0, localReach = 0;
    };
    const Node* anchor = nullptr;
    uint64_t frame = 0, beforeFrame = 0;  // the steps of `scene` and `before`
    Transform scene, before;              // the anchor's scene transform then
    Pose pose, beforePose;                // the same, as poses
    double cos = 1, sin = 0;              // of pose.angle
    std::vector<Member> members;          // this step's
    uint32_t categories = 0, contactTests = 0;  // of every member

    // Bounds, worked out at the step's first test against the group (boundsFrame).
    uint64_t boundsFrame = 0;
    Transform inverse, beforeInverse;  // of `scene` and `before`
    double most = 0, least = 0;        // largest and smallest stretch of `scene`
    double move = 0, turn = 0;         // the anchor's travel and turn during the step
    Point centre;                      // members' centres lie within `spread` of it (anchor coordinates)
    double spread = 0, radiusMost = 0, wanderMost = 0;
    double margin = 0;                 // points: how far a member's poses by two routes may differ
    // The members' centres, radii and wanders that `centre` to `wanderMost` were worked out for:
    // members parked alike give the same again.
    std::vector<std::array<double, 4>> spanned;

    // The first of its sub-step grids of inverted anchor poses at the step atFrame, or -1.
    uint64_t atFrame = 0;
    int grids = -1;

    void bound(uint64_t step) {
        if (boundsFrame != step) workOutBounds(step);
    }
    // No point of a member's box (of that radius and wander) is farther than reach() from its
    // centre (the anchor transform applied to its parked centre), nor outside the square of
    // half-size extent() around it, at either end of the step.
    double reach(double radius, double wander) const { return std::numbers::sqrt2 * extent(radius, wander); }
    double extent(double radius, double wander) const {
        return (most * (radius + turn * wander) + move) * kBoundGrowth + margin;
    }
    // s's box seen from the anchor, or nothing when the check cannot tell.
    std::optional<SeenFromAnchor> seenFrom(const Swept& s) const;
    // Whether s surely touches member m at no time of the step (its poses not worked out).
    bool misses(const Swept& s, const SeenFromAnchor& seen, const Member& m) const;
    // Where member r is at this step; one on the anchor itself is where the anchor is.
    SweptEnd endOf(const Record& r) const;

private:
    void workOutBounds(uint64_t step);
};

// A body's scene transform, given its anchor's (the walk's product, link by link).
Transform placeIn(const Record& r, Transform anchorScene);
// A pose's end from its scene transform.
SweptEnd endAt(const Transform& scene);

class Parking {
public:
    explicit Parking(Dynamics& dynamics) : dynamics_(dynamics) {}

    void startStep(uint64_t frame) {
        frame_ = frame;
        touched_.clear();
    }
    // A parked body the walk finds at `node` (path.node(depth)) stays parked while its path below
    // the anchor, its settings and its anchor's scale and shear stay as when parked; it then
    // joins its group's members for this step, in walk order `order`.
    bool keeps(Record& r, Node& node, size_t order, size_t depth, ScenePath& path);
    // The body leaves before the walk's work on it, with its pose at the last step.
    void unpark(Record& r);
    // Members the engine would now carry (non-dynamic, of a category a dynamic body collides
    // with) leave, as entries with their pose now.
    void releaseCarried(uint32_t pushMask, std::vector<Entry>& entries) {
        if (pushMask == 0) return;
        for (ParkedGroup* g : touched_)
            for (size_t i = g->members.size(); i-- > 0;)
                if (const PhysicsBody& b = *g->members[i].record->body; !b.isDynamic && (b.categoryBitMask & pushMask) != 0)
                    unparkNow(*g, i, entries);
    }
    // Members parked awake learn from the engine whether they rest.
    void readRest() {
        for (ParkedGroup* g : touched_)
            for (const ParkedGroup::Member& m : g->members)
                if (m.dynamic) m.record->engine.resting = m.record->body->isResting = !dynamics_.isAwake(m.record->engine.handle);
    }

    // The members of this step's groups (the sweep keeps room for them all).
    size_t memberCount() const {
        size_t count = 0;
        for (const ParkedGroup* g : touched_) count += g->members.size();
        return count;
    }
    void startSweep() {
        anchorSlots_.clear();
        anchorInverses_.clear();
    }
    // This step's groups that have members (groups left empty drop out of the step's list).
    std::span<ParkedGroup* const> withMembers();
    // Whether a parked member surely does not touch `other`, placed at sub-step k of `steps`.
    bool clearOf(const Swept& member, const Placed& other, int k, int steps);

    // Parks a walked body that stayed steady and that nothing in the engine moves, from the
    // next step on.
    void park(Entry& e);
    // Groups not touched this step are gone.
    void endStep() {
        if (groups_.size() > touched_.size())
            std::erase_if(groups_, [&](const auto& g) { return g.second.frame != frame_; });
    }

private:
    void anchorAt(ParkedGroup& g, const Transform& scene);
    void unparkNow(ParkedGroup& g, size_t index, std::vector<Entry>& entries);

    Dynamics& dynamics_;
    uint64_t frame_ = 0;
    std::unordered_map<const Node*, ParkedGroup> groups_;  // by anchor
    std::vector<ParkedGroup*> touched_;  // groups with their anchor's transform worked out this step
    // Inverted anchor poses at sub-steps, found by sub-step like placements.
    SubStepSlots anchorSlots_;
    std::vector<Transform> anchorInverses_;
};

} // namespace sk::physics::world
