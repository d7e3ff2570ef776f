#include "Platform/SpriteKit/Node.h"

namespace sk {

namespace {

bool hasArea(const Rect& r) { return !r.isNull && (r.size.width > 0 || r.size.height > 0); }

} // namespace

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

} // namespace sk
