/*
 * Keeps the tree links and the per-subtree counts that the frame walks rely on. Attaching and
 * detaching go through attachChild, detachFromParent or removeAllChildren. These keep parent_ and
 * parentRaw_ paired, add or subtract a child's steppedInTree_ and bodiesInTree_ on every ancestor
 * through addToTree, and call nodewalk::noteTreeChange so the action walk collects the tree again.
 * While a walk runs (walkDepth > 0), removed children are pushed onto nodewalk::parked rather than
 * dropped. BodySlot and PauseFlag feed property changes into the same bookkeeping.
 */
#include "Platform/SpriteKit/Node.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/NodeWalkState.h"
#include "Platform/SpriteKit/PhysicsBody.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

void PauseFlag::changed() { nodewalk::noteTreeChange(); }

void BodySlot::leave() {
    // Only the owner's own mark is cleared, so a body already seen at another node keeps that
    // mark.
    if (owner_ && body_ && body_->nodeSeen_ == owner_) body_->nodeSeen_ = nullptr;
}

BodySlot& BodySlot::operator=(std::shared_ptr<PhysicsBody> body) {
    const bool had = body_ != nullptr;
    if (body_ != body) leave();
    body_ = std::move(body);
    // Counts change only when the slot goes from empty to filled or back; swapping one body for
    // another leaves them. A slot without an owner, as in a copy, touches no counts.
    if (owner_ && had != (body_ != nullptr)) owner_->addToTree(0, had ? -1 : 1);
    return *this;
}

Scene* Node::scene() const {
    const Node* root = this;
    while (root->parentRaw_) root = root->parentRaw_;
    // Null when the root is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

bool Node::inParentHierarchy(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parentRaw_)
        if (n == &ancestor) return true;
    return false;
}

double Node::globalZ() const {
    double z = 0;
    // The loop stops before the root, so its zPosition is left out: z 2 under z 3 under a root at
    // z 10 gives 5.
    for (const Node* n = this; n && n->parentRaw_; n = n->parentRaw_) z += n->zPosition;
    return z;
}

bool Node::canAdopt(const NodePtr& child) const {
    if (!child) return false;
    // A node is never taken from another parent here; moveToParent does that.
    if (child->parentRaw_) {
        fnd::consoleLog("addChild: the node \"" + child->name + "\" already has a parent; not added");
        return false;
    }
    // Rejects adding a node to its own descendant, which would make a cycle.
    if (inParentHierarchy(*child)) {
        fnd::consoleLog("addChild: the node \"" + child->name + "\" is an ancestor of its new parent; not added");
        return false;
    }
    return true;
}

void Node::attachChild(const NodePtr& child, size_t index) {
    child->parent_ = weak_from_this();
    child->parentRaw_ = this;
    // Records the walk that is running, so that walk can tell this child was attached during it.
    child->attachedInWalk_ = nodewalk::walkDepth > 0 ? nodewalk::lastWalk : 0;
    // Indices past the end append: insertChild(c, 99) with three children puts c fourth.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(index), child);
    nodewalk::noteTreeChange();
    child->noteStepped();  // frame updates asked for in a constructor
    // Adds the whole subtree's counts after linking, so this node and all its ancestors gain them.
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
        // Set when any ancestor goes from zero stepped nodes to some.
        gainedFirst = gainedFirst || (n->steppedInTree_ == 0 && stepped > 0);
        n->steppedInTree_ += stepped;
        n->bodiesInTree_ += bodies;
    }
    if (gainedFirst) nodewalk::noteTreeChange();
    if (stepped > 0 && nodewalk::walkDepth > 0) {
        // Harmless to the walk only when every node up to its root had its children collected.
        const Node* n = this;
        // Climbs while each node's children were collected in the current walk, stopping at the
        // walk root. Reaching a node that was not entered, or a nested walk, counts a gain in
        // walkGains.
        while (nodewalk::walkDepth == 1 && n && n->enteredInWalk_ == nodewalk::enteredWalk && n != nodewalk::walkRoot)
            n = n->parentRaw_;
        if (nodewalk::walkDepth > 1 || !n || n->enteredInWalk_ != nodewalk::enteredWalk) ++nodewalk::walkGains;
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
    // Subtracted while parentRaw_ still links p to its ancestors, since addToTree climbs those
    // links.
    p->addToTree(-steppedInTree_, -bodiesInTree_);
    parent_.reset();
    parentRaw_ = nullptr;
    nodewalk::noteTreeChange();
    // Links and counts are cleared even when the parent's list does not hold this node.
    if (it == siblings.end()) return;
    // During a walk, parked takes a reference before the erase, so the erase does not destroy the
    // node mid-walk.
    if (nodewalk::walkDepth > 0) nodewalk::parked.push_back(*it);
    siblings.erase(it);
}

void Node::removeFromParent() {
    if (!parentRaw_) return;
    // Keeps this node alive through detachFromParent, which erases the parent's reference.
    NodePtr keep = weak_from_this().lock();  // the parent may hold the last reference
    detachFromParent();
}

void Node::removeAllChildren() {
    if (children_.empty()) return;
    std::vector<NodePtr> old;
    // The swap empties children_ before any child is touched.
    old.swap(children_);
    nodewalk::noteTreeChange();
    int stepped = 0, bodies = 0;
    for (const NodePtr& child : old) {
        child->parent_.reset();
        child->parentRaw_ = nullptr;
        stepped += child->steppedInTree_;
        bodies += child->bodiesInTree_;
    }
    addToTree(-stepped, -bodies);
    if (nodewalk::walkDepth > 0)
        for (NodePtr& child : old) nodewalk::parked.push_back(std::move(child));
}

void Node::removeChildrenInArray(const std::vector<NodePtr>& nodes) {
    // Only direct children of this node are removed; others are ignored.
    for (const NodePtr& n : nodes)
        if (n && n->parentRaw_ == this) n->removeFromParent();
}

void Node::moveToParent(NodePtr newParent) {
    // Moving to the current parent, or to null, does nothing.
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
    // With the linear part a = cos·xScale, b = sin·xScale, c = -sin·yScale, d = cos·yScale,
    // rotating back by the known angle recovers each scale with its sign, so negative scales stay
    // negative.
    xScale = cs * local.a + sn * local.b;
    yScale = -sn * local.c + cs * local.d;
    // keep supplies the reference the new parent stores, and the node goes after its new siblings.
    newParent->attachChild(keep, newParent->children_.size());
}

} // namespace sk
