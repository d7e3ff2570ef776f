#pragma once
// The walk's path from the root to the node it is at, and the links a body keeps of its own
// path: scene transforms are worked out only for the nodes above a body (most of the tree has
// none), and kept while the walk stays below them.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Node.h"

namespace sk::physics::world {

// A node and the fields that place it in its parent, as a step saw them.
struct NodePlace {
    const Node* node;
    Point position;
    double zRotation, xScale, yScale;

    static NodePlace of(const Node& n) { return {&n, n.position, n.zRotation, n.xScale, n.yScale}; }
    // The same node, placed the same way (the fields give the transform, so no trigonometry).
    bool same(const Node& n) const {
        return node == &n && position == n.position && zRotation == n.zRotation && xScale == n.xScale &&
               yScale == n.yScale;
    }
};

// A node on a body's path and the transform its placement gives, as the last step saw them.
struct Link : NodePlace {
    Transform local;

    // The same node turned and scaled the same to the bit: its local transform now is `local`
    // at its position now (rotation and scale alone give the rest).
    bool turnedAndScaledAs(const Node& n) const {
        return node == &n && std::bit_cast<uint64_t>(zRotation) == std::bit_cast<uint64_t>(n.zRotation) &&
               std::bit_cast<uint64_t>(xScale) == std::bit_cast<uint64_t>(n.xScale) &&
               std::bit_cast<uint64_t>(yScale) == std::bit_cast<uint64_t>(n.yScale);
    }
};

class ScenePath {
public:
    // The walk is at `node`, `depth` below the root (the root at 0). Inlined early: the walk's
    // first levels are compiled apart for each depth only when this counts towards the gain
    // (0.4% of a played run's instructions).
    [[gnu::always_inline]] void enter(Node& node, size_t depth) {
        if (steps_.size() <= depth) steps_.resize(depth + 1);
        steps_[depth].node = &node;
        placedDepth_ = std::min(placedDepth_, depth);
    }

    Node& node(size_t depth) const { return *steps_[depth].node; }

    // The scene transform of the node at `depth` for a body whose path at the last step was
    // `chain`, from the nearest one kept. A node turned and scaled as in `chain` takes the
    // chain's local transform at its position now.
    const Transform& sceneAt(size_t depth, const std::vector<Link>& chain);

    // What sceneAt() worked out (for depths up to the last it was asked for).
    const Transform& scene(size_t depth) const { return steps_[depth].scene; }
    const Transform& local(size_t depth) const { return steps_[depth].local; }

private:
    struct Step {
        Node* node;
        Transform local, scene;
    };
    std::vector<Step> steps_;
    size_t placedDepth_ = 0;  // steps_[0, placedDepth_) hold their transforms
};

} // namespace sk::physics::world
