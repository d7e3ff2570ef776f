#pragma once
// The world between steps, and its step in parts, each in its own file: SceneWalk.cpp finds the
// bodies in the tree and places them; Parking.cpp keeps bodies still on a turning anchor out of
// the walk and the engine, and tests them in the anchor's frame; PairCache.cpp settles pairs from
// their last test; SweptContacts.cpp is the broad phase and the swept pair test; PhysicsWorld.cpp
// runs the step in its order and gives the engine its side.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/PhysicsWorld/Swept.h"

namespace sk {

// The world's own files name its parts unqualified.
using namespace physics::world;
using physics::Pose;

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

    // Whether the pair touches at the end of the step, and how far it can move from there
    // relative to itself without a test finding otherwise.
    struct Outcome {
        bool touching = false;
        double slack = 0;
    };

    ~Impl();  // forgets every record (SceneWalk.cpp)

    // The scene walk (SceneWalk.cpp).
    const Transform& sceneTransformAt(size_t depth, const Record& r);
    Record& recordOf(PhysicsBody& body);
    void forget(Record& r);
    void collect(Node& node, size_t depth);
    size_t deepestChange(const Record& r, size_t depth) const;
    void group(Record& r, size_t depth, const Pose& pose, size_t changed);
    void ungroup(Record& r);

    // Parking on turning anchors, and the tests against a group's members (Parking.cpp).
    void anchorAt(Rigid& g, const Transform& scene);
    bool staysParked(Record& r, size_t depth);
    static bool nearShape(const Pose& p, const double (&shape)[3]);
    static Transform placeIn(const Record& r, Transform t);
    static SweptEnd endAt(const Transform& scene);
    static SweptEnd memberEnd(const Rigid& g, const Record& r);
    void unpark(Record& r);
    void unparkNow(Rigid& g, size_t index);
    void park(Entry& e);
    void meetGroups(std::vector<Found>& found);
    static double reachOf(const Rigid& g, double radius, double wander);
    static double extentOf(const Rigid& g, double radius, double wander);
    // The group's bounds for this step, worked out by its first test.
    void bound(Rigid& g) {
        if (g.boundsFrame != frame) workOutBounds(g);
    }
    void workOutBounds(Rigid& g);
    void meetGroup(size_t index, const Box& box, Rigid& g, std::vector<Found>& found);
    std::optional<size_t> memberSwept(const Rigid& g, const Rigid::Member& m);
    LocalPlace& localOf(Record& r);
    LocalPlace& parkedPlaceOf(Record& r);
    std::optional<SeenFromAnchor> seenFrom(const Swept& s, const Rigid& g);
    bool missesMember(const Swept& s, const SeenFromAnchor& seen, const Rigid& g, const Rigid::Member& m);
    bool clearOf(const Swept& member, const Placed& other, int k, int steps);

    // The pair state cache (PairCache.cpp).
    void shedPairs(Record& r);
    PairState& stateOf(Record& first, uint32_t second);
    void meet(Swept& a, Swept& b, std::vector<Found>& found);

    // The broad phase and the swept pair test (SweptContacts.cpp).
    static bool meetsNothing(const PhysicsBody& b);
    static void completeTrig(SweptEnd& end);
    static Bounds travel(Swept& s, const Record& r, const Transform& fromTransform);
    std::vector<Found> sweep();
    void sortKinds();
    int& slot(int& head, int k, int steps);
    bool isPlaced(Swept& s, int k, int steps);
    size_t placed(Swept& s, int k, int steps);
    Outcome testPair(Swept& a, Swept& b, bool reported, std::vector<Found>& found);

    // The engine's side of the step (PhysicsWorld.cpp).
    void prepare(Entry& e, double dt, uint32_t pushMask);
    void finish(Entry& e);
    static void keepPose(Entry& e);
};

} // namespace sk
