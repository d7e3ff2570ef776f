#pragma once
// The world between steps, and its step in parts, each in its own file: SceneWalk.cpp finds the
// bodies in the tree and places them; Parking.h keeps bodies still on a turning anchor out of
// the walk and the engine (Parking.cpp) and rules out pairs with them in the anchor's frame
// (AnchorFrame.cpp); PairCache.cpp settles pairs from their last test; SweptContacts.cpp is the
// broad phase and the swept pair test, and ParkedPairs.cpp brings parked members into it;
// PhysicsWorld.cpp runs the step in its order and gives the engine its side.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Backend.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/PhysicsWorld/Parking.h"
#include "Platform/SpriteKit/PhysicsWorld/PlainWorlds.h"
#include "Platform/SpriteKit/PhysicsWorld/PoseMath.h"
#include "Platform/SpriteKit/PhysicsWorld/ScenePath.h"
#include "Platform/SpriteKit/PhysicsWorld/SubSteps.h"
#include "Platform/SpriteKit/PhysicsWorld/Swept.h"

namespace sk {

struct PhysicsWorld::Impl {
    // The world's parts, by the names its files use.
    using Pose = physics::Pose;
    using Bounds = physics::world::Bounds;
    using Placed = physics::world::Placed;
    using Record = physics::world::Record;
    using Entry = physics::world::Entry;
    using PairState = physics::world::PairState;
    using SweptEnd = physics::world::SweptEnd;
    using Swept = physics::world::Swept;
    using Box = physics::world::Box;
    using Kind = physics::world::Kind;
    using Found = physics::world::Found;
    using Link = physics::world::Link;
    using NodePlace = physics::world::NodePlace;
    using ParkedGroup = physics::world::ParkedGroup;

    // Plain: made while a PlainWorlds lived, so without shortcuts (see PlainWorlds.h).
    const bool plain = physics::PlainWorlds::active();
    std::unique_ptr<physics::Dynamics> dynamics =
        plain ? physics::PlainWorlds::plainEngine() : Backend::current().makeDynamics();
    std::unordered_map<const PhysicsBody*, Record> records;
    uint64_t frame = 0;
    uint32_t nextId = 1;
    uint64_t nextSpan = 1;
    std::vector<Entry> entries;
    std::vector<Swept> swept;
    std::vector<Box> boxes;
    std::vector<size_t> boxKinds;  // each sorted box's kind
    std::vector<Kind> kinds;
    // Placements of the current step, found by sub-step: each body is placed once per sub-step.
    std::vector<Placed> cache;
    physics::world::SubStepSlots placements;  // indices into `cache`
    size_t cacheUsed = 0;
    physics::world::Parking parking{*dynamics};
    size_t seen = 0;    // records seen this step
    size_t walked = 0;  // bodies found by the walk so far this step
    physics::world::ScenePath path;

    // Whether the pair touches at the end of the step, and how far it can move from there
    // relative to itself without a test finding otherwise.
    struct Outcome {
        bool touching = false;
        double slack = 0;
    };

    ~Impl();  // forgets every record (SceneWalk.cpp)

    // The scene walk (SceneWalk.cpp).
    Record& recordOf(PhysicsBody& body);
    void forget(Record& r);
    void walk(Scene& scene);
    void collect(Node& node, size_t depth);
    size_t deepestChange(const Record& r, size_t depth) const;
    void group(Record& r, size_t depth, const Pose& pose, size_t changed);
    // The body moved by itself: its span ends.
    void ungroup(Record& r) {
        if (r.steady) r.span = nextSpan++;
        r.steady = false;
        r.anchor = nullptr;
    }

    // The pair state cache (PairCache.cpp).
    // Pairs not met at the last step start afresh when they meet again, unless they have not
    // moved since as one rigid piece. (A parked body sheds them when it is next swept: until
    // then they could not be taken for current.)
    void shedPairs(Record& r) {
        std::erase_if(r.pairs, [&](const PairState& p) {
            return p.frame + 1 < frame && !(p.grouped && (p.firstSpan == r.span || p.firstSpan == r.lastSpan));
        });
    }
    PairState& stateOf(Record& first, uint32_t second);
    void meet(Swept& a, Swept& b, std::vector<Found>& found);

    // The broad phase and the swept pair test (SweptContacts.cpp).
    static bool meetsNothing(const PhysicsBody& b) {
        return (b.categoryBitMask == 0 && b.contactTestBitMask == 0) || (b.polygons().empty() && b.circles().empty());
    }
    static void completeTrig(SweptEnd& end);
    static Bounds travel(Swept& s, const Record& r, const Transform& fromTransform);
    std::vector<Found> sweep();
    void sortKinds();
    bool isPlaced(Swept& s, int k, int steps);
    size_t placed(Swept& s, int k, int steps);
    Outcome testPair(Swept& a, Swept& b, bool reported, std::vector<Found>& found);

    // Parked members in the sweep (ParkedPairs.cpp).
    void meetGroups(std::vector<Found>& found);
    void meetGroup(size_t index, const Box& box, ParkedGroup& g, std::vector<Found>& found);
    std::optional<size_t> memberSwept(const ParkedGroup& g, const ParkedGroup::Member& m);

    // The engine's side of the step (PhysicsWorld.cpp).
    void prepare(Entry& e, double dt, uint32_t pushMask);
    void finish(Entry& e);
    static void keepPose(Entry& e);
};

} // namespace sk
