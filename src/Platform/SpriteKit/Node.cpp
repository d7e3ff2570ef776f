/*
 * Implements Node's lifetime, userData access, copying and empty default hooks, and counts the
 * nodes alive in the process. copy() makes the node through the virtual makeCopy, so each class
 * copies only its own fields, then appends a recursive copy of each child through addChild.
 */
#include "Platform/SpriteKit/Node.h"

#include <atomic>

#include "Platform/SpriteKit/NodeWalkState.h"

namespace sk {

namespace {

std::atomic<int64_t> liveNodes{0};

} // namespace

Node::Node() {
    // Relaxed order is enough because the counter guards no other data.
    liveNodes.fetch_add(1, std::memory_order_relaxed);
    // Ties the slot to this node, so setting or clearing a body updates bodiesInTree on this node
    // and its ancestors.
    physicsBody.owner_ = this;
}

int64_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

Node::~Node() {
    liveNodes.fetch_sub(1, std::memory_order_relaxed);
    // Keeps the walk state from pointing at a destroyed root.
    if (nodewalk::collected.root == this) nodewalk::collected.root = nullptr;
    for (const NodePtr& child : children_) {
        // Children still held elsewhere outlive this node and become roots with no parent links.
        child->parent_.reset();
        child->parentRaw_ = nullptr;
    }
}

const fnd::Value& Node::userValue(const std::string& key) const {
    static const fnd::Value none;
    // A missing dictionary or key returns one shared empty Value, so the reference stays valid.
    if (!userData) return none;
    auto it = userData->find(key);
    return it == userData->end() ? none : it->second;
}

void Node::setUserValue(const std::string& key, fnd::Value value) {
    if (!userData) userData = std::make_shared<fnd::Dictionary>();
    (*userData)[key] = std::move(value);
}

void Node::touchesBegan(const Touches&) {}
void Node::touchesMoved(const Touches&) {}
void Node::touchesEnded(const Touches&) {}
void Node::touchesCancelled(const Touches&) {}

void Node::emitDraw(DrawBuilder&) const {}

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
    // A deep copy gives the target its own dictionary; the two nodes do not share userData.
    target.userData = userData ? fnd::Value(userData).deepCopy().asDictionary() : nullptr;
}

} // namespace sk
