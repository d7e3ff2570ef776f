// The scene walk: finds every body in the tree (a body new to the world gets its record), works
// out scene transforms only along the paths that lead to bodies, and carries each body's span on
// or starts a new one. It leaves `entries` in walk order; a parked body that stays parked joins
// its group's members instead.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"

namespace sk {

// The scene transform of path[depth] for a body on that path, from the nearest one kept. A node
// turned and scaled as in the body's chain takes the chain's local transform at its position now.
const Transform& PhysicsWorld::Impl::sceneTransformAt(size_t depth, const Record& r) {
    for (; placedDepth <= depth; ++placedDepth) {
        PathStep& step = path[placedDepth];
        if (placedDepth == 0) {
            step.local = step.scene = Transform::identity();
        } else {
            const Node& n = *step.node;
            if (placedDepth <= r.chain.size() && r.chain[placedDepth - 1].turnedAndScaledAs(n)) {
                step.local = r.chain[placedDepth - 1].local;
                step.local.tx = n.position.x;
                step.local.ty = n.position.y;
            } else {
                step.local = n.localTransform();
            }
            step.scene = path[placedDepth - 1].scene * step.local;
        }
    }
    return path[depth].scene;
}

Record& PhysicsWorld::Impl::recordOf(PhysicsBody& body) {
    if (body.world_ == this) return *static_cast<Record*>(body.record_);
    Record& r = records[&body];
    body.world_ = this;
    body.record_ = &r;
    return r;
}

// The record goes; the body may outlive the world or join another.
void PhysicsWorld::Impl::forget(Record& r) {
    if (r.body && r.body->world_ == this) r.body->world_ = r.body->record_ = nullptr;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [body, r] : records) forget(r);
}

void PhysicsWorld::Impl::collect(Node& node, size_t depth) {
    if (path.size() <= depth) path.resize(depth + 1);
    path[depth].node = &node;
    placedDepth = std::min(placedDepth, depth);
    if (auto& body = node.physicsBody) {
        Record& r = recordOf(*body);
        if (r.seenFrame != frame) {
            r.seenFrame = frame;
            ++seen;
            if (!r.body) {
                r.body = body;
                r.id = nextId++;
                enclose(*body, r.centre, r.radius);
            }
            if (body->nodeSeen_ != &node) {
                body->node_ = node.weak_from_this();
                body->nodeSeen_ = &node;
            }
            const size_t order = walked++;
            if (r.rigid && staysParked(r, depth)) {
                Rigid& g = *r.rigid;
                g.members.push_back({order, &node, &r, r.parkedCentre, r.parkedRadius, r.parkedWander,
                                     body->categoryBitMask, body->contactTestBitMask,
                                     r.parkedWith.isDynamic && !r.parkedWith.isResting});
                g.categories |= body->categoryBitMask;
                g.contactTests |= body->contactTestBitMask;
            } else {
                if (r.rigid) unpark(r);
                const size_t changed = deepestChange(r, depth);
                if (changed != 0 || !r.placedKnown) {
                    const Transform& scene = sceneTransformAt(depth, r);
                    r.placedParent = depth > 0 ? path[depth - 1].scene : Transform::identity();
                    r.placedPose = Pose::fromTransform(scene, r.placedCos, r.placedSin);
                    r.placedKnown = true;
                }
                Entry& e = entries.emplace_back(Entry{&r, &node, r.placedParent, depth > 0, r.placedPose});
                e.order = order;
                e.cos = r.placedCos;
                e.sin = r.placedSin;
                group(r, depth, e.pose, changed);
                if (r.steady) r.anchorScene = sceneTransformAt(r.anchorDepth, r);
            }
        }
    }
    for (const auto& child : node.children())
        if (child->bodiesInTree() != 0) collect(*child, depth + 1);
}

// The deepest link of the path now that differs from the body's chain (0: none; depth + 1:
// the path is another).
size_t PhysicsWorld::Impl::deepestChange(const Record& r, size_t depth) const {
    if (r.chain.size() != depth) return depth + 1;
    for (size_t i = depth; i >= 1; --i)
        if (!r.chain[i - 1].same(*path[i].node)) return i;
    return 0;
}

// Carries the body's span on, or starts a new one, from its path now, its deepest change
// (path[1...changed] hold their local transforms) and its scene pose.
void PhysicsWorld::Impl::group(Record& r, size_t depth, const Pose& pose, size_t changed) {
    r.lastSpan = r.span;
    r.steady = r.anchor && r.span != 0 && r.anchorDepth <= depth && path[r.anchorDepth].node == r.anchor &&
               changed <= r.anchorDepth && sameShape(r.pose, pose);
    if (!r.steady) {
        r.span = nextSpan++;
        if (r.anchor || changed > depth) {
            r.anchor = nullptr;  // the next step picks the node that moves it
        } else {
            // Nothing below the deepest change moved: the body is still relative to it.
            r.anchorDepth = changed;
            r.anchor = path[changed].node;
        }
    }
    if (changed > depth) {
        r.chain.resize(depth);
        changed = depth;
    }
    for (size_t i = 1; i <= changed; ++i) {
        const Node& n = *path[i].node;
        r.chain[i - 1] = Link{NodePlace::of(n), path[i].local};
    }
}

// The body moved by itself: its span ends.
void PhysicsWorld::Impl::ungroup(Record& r) {
    if (r.steady) r.span = nextSpan++;
    r.steady = false;
    r.anchor = nullptr;
}

} // namespace sk
