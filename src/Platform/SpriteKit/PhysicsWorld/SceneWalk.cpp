// The scene walk: finds every body in the tree (a body new to the world gets its record), works
// out scene transforms only along the paths that lead to bodies, and carries each body's span on
// or starts a new one. It leaves `entries` in walk order; a parked body that stays parked joins
// its group's members instead.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace physics::world {

const Transform& ScenePath::sceneAt(size_t depth, const std::vector<Link>& chain) {
    for (; placedDepth_ <= depth; ++placedDepth_) {
        Step& step = steps_[placedDepth_];
        if (placedDepth_ == 0) {
            step.local = step.scene = Transform::identity();
        } else {
            const Node& n = *step.node;
            if (placedDepth_ <= chain.size() && chain[placedDepth_ - 1].turnedAndScaledAs(n)) {
                step.local = chain[placedDepth_ - 1].local;
                step.local.tx = n.position.x;
                step.local.ty = n.position.y;
            } else {
                step.local = n.localTransform();
            }
            step.scene = steps_[placedDepth_ - 1].scene * step.local;
        }
    }
    return steps_[depth].scene;
}

} // namespace physics::world

auto PhysicsWorld::Impl::recordOf(PhysicsBody& body) -> Record& {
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

// From the scene, down: beside collect() and flattened, so that the walk's first levels and what
// they call in this unit are compiled into it, whatever else a build puts in one unit with the step.
[[gnu::flatten]] void PhysicsWorld::Impl::walk(Scene& scene) { collect(scene, 0); }

void PhysicsWorld::Impl::collect(Node& node, size_t depth) {
    path.enter(node, depth);
    if (auto& body = node.physicsBody) {
        Record& r = recordOf(*body);
        if (r.seenFrame != frame) {
            r.seenFrame = frame;
            ++seen;
            if (!r.body) {
                r.body = body;
                r.id = nextId++;
                physics::world::enclose(*body, r.centre, r.radius);
            }
            if (body->nodeSeen_ != &node) {
                body->node_ = node.weak_from_this();
                body->nodeSeen_ = &node;
            }
            const size_t order = walked++;
            if (!r.parked.group || !parking.keeps(r, node, order, depth, path)) {
                if (r.parked.group) parking.unpark(r);
                const size_t changed = deepestChange(r, depth);
                physics::world::Placement& placed = r.placed;
                if (changed != 0 || !placed.known) {
                    const Transform& scene = path.sceneAt(depth, r.chain);
                    placed.parent = depth > 0 ? path.scene(depth - 1) : Transform::identity();
                    placed.pose = Pose::fromTransform(scene, placed.cos, placed.sin);
                    placed.known = true;
                }
                Entry& e = entries.emplace_back(Entry{&r, &node, placed.parent, depth > 0, placed.pose});
                e.order = order;
                e.cos = placed.cos;
                e.sin = placed.sin;
                group(r, depth, e.pose, changed);
                if (r.steady) r.parked.anchorScene = path.sceneAt(r.anchorDepth, r.chain);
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
        if (!r.chain[i - 1].same(path.node(i))) return i;
    return 0;
}

// Carries the body's span on, or starts a new one, from its path now, its deepest change
// (the path's local transforms at depths 1...changed are worked out) and its scene pose.
void PhysicsWorld::Impl::group(Record& r, size_t depth, const Pose& pose, size_t changed) {
    r.lastSpan = r.span;
    r.steady = r.anchor && r.span != 0 && r.anchorDepth <= depth && &path.node(r.anchorDepth) == r.anchor &&
               changed <= r.anchorDepth && physics::world::sameShape(r.pose, pose);
    if (!r.steady) {
        r.span = nextSpan++;
        if (r.anchor || changed > depth) {
            r.anchor = nullptr;  // the next step picks the node that moves it
        } else {
            // Nothing below the deepest change moved: the body is still relative to it.
            r.anchorDepth = changed;
            r.anchor = &path.node(changed);
        }
    }
    if (changed > depth) {
        r.chain.resize(depth);
        changed = depth;
    }
    for (size_t i = 1; i <= changed; ++i) r.chain[i - 1] = Link{NodePlace::of(path.node(i)), path.local(i)};
}

} // namespace sk
