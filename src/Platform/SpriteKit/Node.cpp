#include "Platform/SpriteKit/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace {

// Name patterns: '*' matches any run of characters, everything else itself.
bool nameMatches(std::string_view pattern, std::string_view name) {
    if (pattern == "*") return true;
    if (pattern.find('*') == std::string_view::npos) return pattern == name;
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

using Visitor = std::function<bool(const NodePtr&)>;  // false stops the search

// Follows parts[i...] from base through direct children ("..", the parent).
bool visitPath(const Node& base, const std::vector<std::string_view>& parts, size_t i, const Visitor& visit) {
    if (parts[i] == "..") {
        NodePtr up = base.parentPtr();
        if (!up) return true;
        return i + 1 == parts.size() ? visit(up) : visitPath(*up, parts, i + 1, visit);
    }
    for (const NodePtr& child : base.children()) {
        if (!nameMatches(parts[i], child->name)) continue;
        if (i + 1 == parts.size()) {
            if (!visit(child)) return false;
        } else if (!visitPath(*child, parts, i + 1, visit)) {
            return false;
        }
    }
    return true;
}

// Every descendant of base (depth first, tree order) as a starting point for parts.
bool visitRecursive(const Node& base, const std::vector<std::string_view>& parts, const Visitor& visit) {
    for (const NodePtr& child : base.children()) {
        if (nameMatches(parts[0], child->name)) {
            if (parts.size() == 1) {
                if (!visit(child)) return false;
            } else if (!visitPath(*child, parts, 1, visit)) {
                return false;
            }
        }
        if (!visitRecursive(*child, parts, visit)) return false;
    }
    return true;
}

// Search paths: "name", "a/b", "//name" (whole subtree), "/name" (from the root).
void searchNodes(const Node& from, const std::string& path, const Visitor& visit) {
    std::string_view view(path);
    const Node* base = &from;
    bool recursive = false;
    if (view.starts_with("//")) {
        recursive = true;
        view.remove_prefix(2);
    } else if (view.starts_with("/")) {
        while (base->parent()) base = base->parent();
        view.remove_prefix(1);
    }
    std::vector<std::string_view> parts = splitPath(view);
    if (parts.empty()) return;
    if (recursive) visitRecursive(*base, parts, visit);
    else visitPath(*base, parts, 0, visit);
}

bool hasArea(const Rect& r) { return !r.isNull && (r.size.width > 0 || r.size.height > 0); }

// While an action walk runs, nodes taken out of a tree are parked here instead of being
// destroyed, so the walk's plain pointers stay valid; they go when the outermost walk ends.
thread_local int walkDepth = 0;
thread_local std::vector<NodePtr> parked;
thread_local uint64_t lastWalk = 0;  // the serial of the latest action walk begun
// The innermost action walk: the serial of the walk that made the collection it steps, and its
// root. Nodes whose children that collection holds carry the serial in enteredInWalk_.
thread_local uint64_t enteredWalk = 0;
thread_local const Node* walkRoot = nullptr;
// Counts the times a subtree the walk did not enter gained something to step while a walk ran.
thread_local uint64_t walkGains = 0;

std::atomic<int64_t> liveNodes{0};

// Counts the changes an action walk's collection depends on: children added or taken out, a
// subtree gaining its first stepped node, a pause flag turned.
std::atomic<uint64_t> treeChanges{0};
void noteTreeChange() { treeChanges.fetch_add(1, std::memory_order_relaxed); }

// What the outermost walk's shared lists hold: the collection made from root by walk, kept
// for the next walk from root while treeChanges stays at changes.
struct Collected {
    const Node* root = nullptr;
    uint64_t changes = 0;
    uint64_t walk = 0;
};
thread_local Collected collected;

} // namespace

Node::Node() {
    liveNodes.fetch_add(1, std::memory_order_relaxed);
    physicsBody.owner_ = this;
}

void PauseFlag::changed() { noteTreeChange(); }

void BodySlot::leave() {
    if (owner_ && body_ && body_->nodeSeen_ == owner_) body_->nodeSeen_ = nullptr;
}

BodySlot& BodySlot::operator=(std::shared_ptr<PhysicsBody> body) {
    const bool had = body_ != nullptr;
    if (body_ != body) leave();
    body_ = std::move(body);
    if (owner_ && had != (body_ != nullptr)) owner_->addToTree(0, had ? -1 : 1);
    return *this;
}

int64_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

Node::~Node() {
    liveNodes.fetch_sub(1, std::memory_order_relaxed);
    if (collected.root == this) collected.root = nullptr;
    for (const NodePtr& child : children_) {
        child->parent_.reset();
        child->parentRaw_ = nullptr;
    }
}

const fnd::Value& Node::userValue(const std::string& key) const {
    static const fnd::Value none;
    if (!userData) return none;
    auto it = userData->find(key);
    return it == userData->end() ? none : it->second;
}

void Node::setUserValue(const std::string& key, fnd::Value value) {
    if (!userData) userData = std::make_shared<fnd::Dictionary>();
    (*userData)[key] = std::move(value);
}

// MARK: - Tree

Scene* Node::scene() const {
    const Node* root = this;
    while (root->parentRaw_) root = root->parentRaw_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

bool Node::inParentHierarchy(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parentRaw_)
        if (n == &ancestor) return true;
    return false;
}

double Node::globalZ() const {
    double z = 0;
    for (const Node* n = this; n && n->parentRaw_; n = n->parentRaw_) z += n->zPosition;
    return z;
}

bool Node::canAdopt(const NodePtr& child) const {
    if (!child) return false;
    if (child->parentRaw_) {
        fnd::consoleLog("addChild: the node \"" + child->name + "\" already has a parent; not added");
        return false;
    }
    if (inParentHierarchy(*child)) {
        fnd::consoleLog("addChild: the node \"" + child->name + "\" is an ancestor of its new parent; not added");
        return false;
    }
    return true;
}

void Node::attachChild(const NodePtr& child, size_t index) {
    child->parent_ = weak_from_this();
    child->parentRaw_ = this;
    child->attachedInWalk_ = walkDepth > 0 ? lastWalk : 0;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(index), child);
    noteTreeChange();
    child->noteStepped();  // frame updates asked for in a constructor
    addToTree(child->steppedInTree_, child->bodiesInTree_);
}

void Node::noteStepped() {
    const bool stepped = !actions_.empty() || wantsFrameUpdates_;
    if (stepped == stepped_) return;
    stepped_ = stepped;
    addToTree(stepped ? 1 : -1, 0);
}

void Node::addToTree(int stepped, int bodies) {
    if (stepped == 0 && bodies == 0) return;
    // A subtree that gains its first stepped node has to be entered by the walk; one that loses
    // its last may stay entered until the next collection, stepping it finds nothing.
    bool gainedFirst = false;
    for (Node* n = this; n; n = n->parentRaw_) {
        gainedFirst = gainedFirst || (n->steppedInTree_ == 0 && stepped > 0);
        n->steppedInTree_ += stepped;
        n->bodiesInTree_ += bodies;
    }
    if (gainedFirst) noteTreeChange();
    if (stepped > 0 && walkDepth > 0) {
        // Harmless to the walk only when every node up to its root had its children collected.
        const Node* n = this;
        while (walkDepth == 1 && n && n->enteredInWalk_ == enteredWalk && n != walkRoot) n = n->parentRaw_;
        if (walkDepth > 1 || !n || n->enteredInWalk_ != enteredWalk) ++walkGains;
    }
}

void Node::addChild(NodePtr child) {
    if (canAdopt(child)) attachChild(child, children_.size());
}

void Node::insertChild(NodePtr child, size_t index) {
    if (canAdopt(child)) attachChild(child, index);
}

void Node::detachFromParent() {
    Node* p = parentRaw_;
    if (!p) return;
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const NodePtr& n) { return n.get() == this; });
    p->addToTree(-steppedInTree_, -bodiesInTree_);
    parent_.reset();
    parentRaw_ = nullptr;
    noteTreeChange();
    if (it == siblings.end()) return;
    if (walkDepth > 0) parked.push_back(*it);
    siblings.erase(it);
}

void Node::removeFromParent() {
    if (!parentRaw_) return;
    NodePtr keep = weak_from_this().lock();  // the parent may hold the last reference
    detachFromParent();
}

void Node::removeAllChildren() {
    if (children_.empty()) return;
    std::vector<NodePtr> old;
    old.swap(children_);
    noteTreeChange();
    int stepped = 0, bodies = 0;
    for (const NodePtr& child : old) {
        child->parent_.reset();
        child->parentRaw_ = nullptr;
        stepped += child->steppedInTree_;
        bodies += child->bodiesInTree_;
    }
    addToTree(-stepped, -bodies);
    if (walkDepth > 0)
        for (NodePtr& child : old) parked.push_back(std::move(child));
}

void Node::removeChildrenInArray(const std::vector<NodePtr>& nodes) {
    for (const NodePtr& n : nodes)
        if (n && n->parentRaw_ == this) n->removeFromParent();
}

void Node::moveToParent(NodePtr newParent) {
    if (!newParent || newParent.get() == parentRaw_) return;
    if (newParent->inParentHierarchy(*this)) {
        fnd::consoleLog("moveToParent: the node \"" + name + "\" cannot move into its own subtree");
        return;
    }
    NodePtr keep = weak_from_this().lock();
    if (!keep) return;
    // Same place on screen: the new local transform is parent^-1 * old scene transform.
    // Rotation is kept as a difference of accumulated angles so mirrored scales stay mirrored.
    // A node without parent counts its own transform as its place.
    Transform mine = parentRaw_ ? sceneTransform() : localTransform();
    Transform local = newParent->sceneTransform().inverted() * mine;
    double rotation = (parentRaw_ ? sceneRotation() : zRotation) - newParent->sceneRotation();
    double cs = std::cos(rotation), sn = std::sin(rotation);
    detachFromParent();
    position = {local.tx, local.ty};
    zRotation = rotation;
    xScale = cs * local.a + sn * local.b;
    yScale = -sn * local.c + cs * local.d;
    newParent->attachChild(keep, newParent->children_.size());
}

NodePtr Node::childNodeWithName(const std::string& name) const {
    NodePtr found;
    searchNodes(*this, name, [&](const NodePtr& n) {
        found = n;
        return false;
    });
    return found;
}

std::vector<NodePtr> Node::childrenWithName(const std::string& name) const {
    std::vector<NodePtr> found;
    searchNodes(*this, name, [&](const NodePtr& n) {
        found.push_back(n);
        return true;
    });
    return found;
}

void Node::enumerateChildNodes(const std::string& name,
                               const std::function<void(const NodePtr&, bool& stop)>& block) const {
    // The matches are collected first, so the block may change the tree.
    bool stop = false;
    for (const NodePtr& n : childrenWithName(name)) {
        block(n, stop);
        if (stop) break;
    }
}

// MARK: - Geometry

Rect Node::frame() const { return Rect(position, Size()); }

Rect Node::calculateAccumulatedFrame() const {
    Rect acc = Rect::null();
    Rect own = frame();
    if (hasArea(own)) acc = own;
    if (!children_.empty()) {
        Transform local = localTransform();
        for (const NodePtr& child : children_) {
            Rect r = child->calculateAccumulatedFrame();
            if (hasArea(r)) acc = acc.unite(local.applyToRect(r));
        }
    }
    return acc.isNull ? Rect(position, Size()) : acc;
}

bool Node::containsPoint(Point p) const {
    Rect r = calculateAccumulatedFrame();
    return hasArea(r) && r.contains(p);
}

std::vector<NodePtr> Node::nodesAtPoint(Point p) const {
    struct Hit {
        NodePtr node;
        double z;
        size_t order;
    };
    std::vector<Hit> hits;
    std::function<void(const Node&, Point, double)> walk = [&](const Node& n, Point q, double z) {
        for (const NodePtr& child : n.children_) {
            const Point inChild = child->localTransform().inverted().apply(q);
            if (auto* crop = dynamic_cast<const CropNode*>(child.get()); crop && crop->masksOut(inChild)) continue;
            double cz = z + child->zPosition;
            if (child->containsPoint(q)) hits.push_back({child, cz, hits.size()});
            if (!child->children_.empty()) walk(*child, inChild, cz);
        }
    };
    walk(*this, p, 0);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.z != b.z ? a.z > b.z : a.order > b.order;
    });
    std::vector<NodePtr> out;
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.node));
    return out;
}

Transform Node::localTransform() const {
    // Most nodes do not turn: cos(+-0) is 1 and sin(+-0) is +-0 exactly, so this is the same
    // transform without the trigonometry.
    if (zRotation == 0) return {xScale, zRotation * xScale, -zRotation * yScale, yScale, position.x, position.y};
    return Transform::make(position, zRotation, xScale, yScale);
}

// The root's own transform is not part of scene space: scene points are the root's node space.
Transform Node::sceneTransform() const {
    if (!parentRaw_) return Transform::identity();
    Transform t = localTransform();
    for (const Node* p = parentRaw_; p->parentRaw_; p = p->parentRaw_) t = p->localTransform() * t;
    return t;
}

// Sum of zRotation up to (not including) the root.
double Node::sceneRotation() const {
    double r = 0;
    for (const Node* n = this; n->parentRaw_; n = n->parentRaw_) r += n->zRotation;
    return r;
}

Point Node::convertPointToNode(Point p, const Node& other) const {
    return other.sceneTransform().inverted().apply(sceneTransform().apply(p));
}

Point Node::convertPointFromNode(Point p, const Node& other) const {
    return sceneTransform().inverted().apply(other.sceneTransform().apply(p));
}

double Node::effectiveAlpha() const {
    double a = 1;
    for (const Node* n = this; n; n = n->parentRaw_) a *= n->alpha;
    return a;
}

bool Node::isHiddenInTree() const {
    for (const Node* n = this; n; n = n->parentRaw_)
        if (n->hidden) return true;
    return false;
}

bool Node::isPausedInTree() const {
    for (const Node* n = this; n; n = n->parentRaw_)
        if (n->isPaused) return true;
    return false;
}

double Node::speedInTree() const {
    double s = 1;
    for (const Node* n = this; n; n = n->parentRaw_) s *= n->speed;
    return s;
}

// MARK: - Actions

void Node::runAction(ActionPtr action) { runAction(std::move(action), std::string(), nullptr); }

void Node::runAction(ActionPtr action, const std::string& key) { runAction(std::move(action), key, nullptr); }

void Node::runAction(ActionPtr action, std::function<void()> completion) {
    runAction(std::move(action), std::string(), std::move(completion));
}

void Node::runAction(ActionPtr action, const std::string& key, std::function<void()> completion) {
    if (!action) return;
    if (!key.empty()) {
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i] && actions_[i]->key == key) cancelActionAt(i);
        compactActions();
    }
    std::shared_ptr<ActionRun> run = action->makeRun();
    run->definition = std::move(action);
    run->key = key;
    run->completion = std::move(completion);
    actions_.push_back(std::move(run));
    noteStepped();
}

ActionPtr Node::actionForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& run : actions_)
        if (run && run->key == key) return run->definition;
    return nullptr;
}

void Node::cancelActionAt(size_t index) {
    if (actions_[index] && actions_[index].get() == steppingRun_) stepCancelled_ = true;
    actions_[index].reset();
}

// Drops cleared slots, unless updateActions is walking the list. Without one nothing changes.
void Node::compactActions() {
    if (actionStepping_ != 0) return;
    for (const auto& run : actions_) {
        if (run) continue;
        std::erase(actions_, nullptr);
        noteStepped();
        return;
    }
}

void Node::removeActionForKey(const std::string& key) {
    if (key.empty()) return;
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i] && actions_[i]->key == key) cancelActionAt(i);
    compactActions();
}

void Node::removeAllActions() {
    for (size_t i = 0; i < actions_.size(); ++i) cancelActionAt(i);
    compactActions();
}

bool Node::hasActions() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& run) { return run != nullptr; });
}

void Node::updateActions(double dt) {
    if (actions_.empty()) return;
    NodePtr keep = walkDepth > 0 ? nullptr : weak_from_this().lock();  // a walk parks removed nodes
    const bool hadParent = parentRaw_ != nullptr;
    ++actionStepping_;
    const size_t count = actions_.size();  // actions started meanwhile wait for the next call
    for (size_t i = 0; i < count; ++i) {
        if (!actions_[i]) continue;
        std::shared_ptr<ActionRun> run = actions_[i];
        ActionRun* outerRun = steppingRun_;
        bool outerCancelled = stepCancelled_;
        steppingRun_ = run.get();
        stepCancelled_ = false;
        double unused = run->step(*this, dt);
        steppingRun_ = outerRun;
        stepCancelled_ = outerCancelled;
        // A run removed while it stepped (removeAllActions, keyed replacement) is dropped
        // without its completion.
        if (unused >= 0 && actions_[i] == run) {
            actions_[i].reset();
            if (run->completion) {
                auto completion = std::move(run->completion);
                completion();
            }
        }
        if (hadParent && !parentRaw_) break;  // taken out of the tree: the rest waits
    }
    --actionStepping_;
    compactActions();
}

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
    const uint64_t gains = walkGains;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        stepEntry(entries.data(), i, dt, walk);
        if (walkGains == gains) continue;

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
            enteredWalk = outerWalk;
            walkRoot = outerRoot;
            if (--walkDepth == 0) std::vector<NodePtr>().swap(parked);  // destroys the parked nodes
        }
    } release{!nested, enteredWalk, walkRoot};
    sharedBusy = true;
    ++walkDepth;
    const uint64_t walk = ++lastWalk;
    walkRoot = this;

    const uint64_t changes = treeChanges.load(std::memory_order_relaxed);
    if (nested) {
        noteTreeChange();  // its nodes are marked as entered by this walk, not by the outer one's collection
    } else if (collected.root == this && collected.changes == changes) {
        enteredWalk = collected.walk;
        stepEntered(entries, kids, dt, walk);
        return;
    }
    // Depth first, tree order; subtrees paused at the start of the walk are left out.
    entries.clear();
    kids.clear();
    entries.push_back({this, parentRaw_, -1, 0, false, false});
    collectEntered(entries, kids, walk);
    enteredWalk = walk;
    if (!nested) collected = {this, changes, walk};
    stepEntered(entries, kids, dt, walk);
}

// MARK: - Touches, drawing, copies

void Node::touchesBegan(const Touches&) {}
void Node::touchesMoved(const Touches&) {}
void Node::touchesEnded(const Touches&) {}
void Node::touchesCancelled(const Touches&) {}

void Node::emitDraw(DrawBuilder&) const {}
void Node::updateFrame(double) {}

NodePtr Node::copy() const {
    NodePtr n = makeCopy();
    for (const NodePtr& child : children_) n->addChild(child->copy());
    return n;
}

NodePtr Node::makeCopy() const {
    auto n = std::make_shared<Node>();
    copyNodePropertiesTo(*n);
    return n;
}

void Node::copyNodePropertiesTo(Node& target) const {
    target.name = name;
    target.position = position;
    target.zPosition = zPosition;
    target.zRotation = zRotation;
    target.xScale = xScale;
    target.yScale = yScale;
    target.alpha = alpha;
    target.hidden = hidden;
    target.isPaused = isPaused;
    target.speed = speed;
    target.userInteractionEnabled = userInteractionEnabled;
    target.userData = userData ? fnd::Value(userData).deepCopy().asDictionary() : nullptr;
}

} // namespace sk
