#include "Platform/SpriteKit/Node.h"

#include "Platform/SpriteKit/NodeWalkState.h"

namespace sk {

struct Node::WalkEntry {
    Node* node;
    Node* parent;
    int parentIndex;
    double speed;
    bool live;
    bool pruned;  // nothing in its subtree had actions or frame updates when it was collected
    uint32_t kidsBegin = 0, kidsEnd = 0;  // collectEntered: its children in the kids list
};

// A child collected by collectEntered: every child of an entered node, in tree order, except
// those paused or attached during the walk.
struct Node::WalkKid {
    Node* node;
    bool pruned;
};

// Appends the subtree below entries[rootIndex], depth first in tree order. Subtrees paused now
// and nodes attached since the walk began are left out; a subtree with nothing to step is one
// pruned entry.
void Node::collectWalk(std::vector<WalkEntry>& entries, int rootIndex, uint64_t walk) const {
    struct Frame {
        Node* node;
        int index;
        size_t next;
    };
    thread_local std::vector<Frame> stack;  // no action runs while collecting
    stack.push_back({entries[size_t(rootIndex)].node, rootIndex, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.node->children_.size()) {
            stack.pop_back();
            continue;
        }
        Node* parent = top.node;
        const int parentIndex = top.index;
        Node* child = parent->children_[top.next++].get();
        if (child->isPaused || child->attachedInWalk_ >= walk) continue;
        const bool pruned = child->steppedInTree_ == 0;
        entries.push_back({child, parent, parentIndex, 0, false, pruned});
        if (!pruned) stack.push_back({child, int(entries.size() - 1), 0});
    }
}

// collectWalk's entries without the pruned ones: entries holds the nodes whose subtree has
// something to step, depth first in tree order, each with the range of kids that lists its
// children as collectWalk would have seen them; entered nodes are marked with the walk.
void Node::collectEntered(std::vector<WalkEntry>& entries, std::vector<WalkKid>& kids, uint64_t walk) const {
    struct Frame {
        int index;
        uint32_t next;
    };
    thread_local std::vector<Frame> stack;  // no action runs while collecting
    auto enter = [&](size_t index) {
        WalkEntry& e = entries[index];
        e.node->enteredInWalk_ = walk;
        e.kidsBegin = uint32_t(kids.size());
        for (const NodePtr& child : e.node->children_)
            if (!child->isPaused && child->attachedInWalk_ < walk) kids.push_back({child.get(), child->steppedInTree_ == 0});
        e.kidsEnd = uint32_t(kids.size());
        stack.push_back({int(index), e.kidsBegin});
    };
    enter(0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= entries[size_t(top.index)].kidsEnd) {
            stack.pop_back();
            continue;
        }
        const WalkKid kid = kids[top.next++];
        if (kid.pruned) continue;
        const int parentIndex = top.index;
        entries.push_back({kid.node, entries[size_t(parentIndex)].node, parentIndex, 0, false, false});
        enter(entries.size() - 1);
    }
}

// Steps collectEntered's entries. The pruned entries collectWalk would have added do nothing
// unless their subtree gains something to step during the walk; once that may have happened,
// the full list is rebuilt from the kids and the rest of the walk goes on over it.
void Node::stepEntered(std::vector<WalkEntry>& entries, const std::vector<WalkKid>& kids, double dt, uint64_t walk) {
    const uint64_t gains = nodewalk::walkGains;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        stepEntry(entries.data(), i, dt, walk);
        if (nodewalk::walkGains == gains) continue;

        std::vector<WalkEntry> full;
        std::vector<int> at(entries.size());  // entries' places in full
        struct Frame {
            size_t entered;
            uint32_t next;
        };
        std::vector<Frame> stack;
        full.push_back(entries[0]);
        stack.push_back({0, entries[0].kidsBegin});
        size_t nextEntered = 1;
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next >= entries[top.entered].kidsEnd) {
                stack.pop_back();
                continue;
            }
            const WalkKid kid = kids[top.next++];
            const size_t parent = top.entered;
            if (kid.pruned) {
                full.push_back({kid.node, entries[parent].node, at[parent], 0, false, true});
                continue;
            }
            const size_t entered = nextEntered++;
            at[entered] = int(full.size());
            full.push_back(entries[entered]);
            full.back().parentIndex = at[parent];
            stack.push_back({entered, entries[entered].kidsBegin});
        }
        stepWalk(full, size_t(at[i]) + 1, full.size(), dt, walk);
        return;
    }
}

void Node::stepWalk(std::vector<WalkEntry>& entries, size_t from, size_t to, double dt, uint64_t walk) {
    for (size_t i = from; i < to; ++i) stepEntry(entries.data(), i, dt, walk);
}

// Finds whether entries[i] is live and its speed, from its parent's entry unless it moved, then
// steps its actions and frame updates. The list does not change meanwhile: a walk inside the
// walk, or over a subtree's gains, has a list of its own.
[[gnu::always_inline]] inline void Node::stepEntry(WalkEntry* entries, size_t i, double dt, uint64_t walk) {
    WalkEntry& e = entries[i];
    Node* n = e.node;
    if (e.parentIndex < 0) {
        e.live = !n->isPausedInTree();
        e.speed = n->speedInTree();
    } else if (const WalkEntry& p = entries[e.parentIndex]; p.live && n->parentRaw_ == e.parent) {
        e.live = !n->isPaused;
        e.speed = p.speed * n->speed;
    } else if (n->parentRaw_ && n->parentRaw_ != e.parent) {
        // Moved during the walk: still stepped when the new place is inside this tree.
        e.live = false;
        double s = 1;
        bool paused = false;
        for (Node* a = n; a; a = a->parentRaw_) {
            s *= a->speed;
            paused = paused || a->isPaused;
            if (a == this) {
                e.live = !paused && !isPausedInTree();
                e.speed = s * (parentRaw_ ? parentRaw_->speedInTree() : 1);
                break;
            }
        }
    } else {
        e.live = false;
    }
    if (!e.live || !(e.speed > 0)) return;
    const double scaled = dt * e.speed;
    if (!n->actions_.empty()) n->updateActions(scaled);
    if (n->wantsFrameUpdates_) n->updateFrame(scaled);
    if (e.pruned && n->steppedInTree_ > (n->stepped_ ? 1 : 0)) [[unlikely]]
        stepGained(e, dt, walk);
}

// What a pruned subtree gained during the walk (actions run on its nodes by earlier ones) is
// stepped now, in tree order.
void Node::stepGained(const WalkEntry& pruned, double dt, uint64_t walk) {
    std::vector<WalkEntry> inner{pruned};
    collectWalk(inner, 0, walk);
    stepWalk(inner, 1, inner.size(), dt, walk);
}

void Node::updateActionsInTree(double dt) {
    // One flat snapshot of the tree, kept between frames while the tree does not change:
    // entries remember where each node stood, so nodes removed or moved by an action are
    // noticed; removed nodes stay parked (alive) until the walk ends. Subtrees with nothing to
    // step are not entered.
    noteStepped();  // a root that asked for frame updates has never been attached
    if (steppedInTree_ == 0) return;
    thread_local std::vector<WalkEntry> shared;
    thread_local std::vector<WalkKid> sharedKids;
    thread_local bool sharedBusy = false;
    const bool nested = sharedBusy;
    std::vector<WalkEntry> local;
    std::vector<WalkKid> localKids;
    std::vector<WalkEntry>& entries = nested ? local : shared;
    std::vector<WalkKid>& kids = nested ? localKids : sharedKids;
    NodePtr keepRoot = weak_from_this().lock();
    struct Release {
        bool ownsShared;
        uint64_t outerWalk;
        const Node* outerRoot;
        ~Release() {
            if (ownsShared) sharedBusy = false;
            nodewalk::enteredWalk = outerWalk;
            nodewalk::walkRoot = outerRoot;
            if (--nodewalk::walkDepth == 0) std::vector<NodePtr>().swap(nodewalk::parked);  // destroys the parked nodes
        }
    } release{!nested, nodewalk::enteredWalk, nodewalk::walkRoot};
    sharedBusy = true;
    ++nodewalk::walkDepth;
    const uint64_t walk = ++nodewalk::lastWalk;
    nodewalk::walkRoot = this;

    const uint64_t changes = nodewalk::treeChanges.load(std::memory_order_relaxed);
    if (nested) {
        nodewalk::noteTreeChange();  // its nodes are marked as entered by this walk, not by the outer one's collection
    } else if (nodewalk::collected.root == this && nodewalk::collected.changes == changes) {
        nodewalk::enteredWalk = nodewalk::collected.walk;
        stepEntered(entries, kids, dt, walk);
        return;
    }
    // Depth first, tree order; subtrees paused at the start of the walk are left out.
    entries.clear();
    kids.clear();
    entries.push_back({this, parentRaw_, -1, 0, false, false});
    collectEntered(entries, kids, walk);
    nodewalk::enteredWalk = walk;
    if (!nested) nodewalk::collected = {this, changes, walk};
    stepEntered(entries, kids, dt, walk);
}


// Cold: the walk calls it only on nodes that asked for frame updates, which override it (so no
// call of the walk is guessed to come here).
[[gnu::cold]] void Node::updateFrame(double) {}

} // namespace sk
