#include "Platform/SpriteKit/HitTest.h"

#include <algorithm>

#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace {

// The walk of every hit test: calls hit(child, point, z) for each descendant of node that a
// point of node's space may reach, depth first in tree order, with the point in the child's
// parent space and the child's global z (z is node's). A child that hides the point
// (Node::hidesPoint) is passed over with its subtree, and so is one that skip names.
template <class Skip, class Hit>
void walkAtPoint(const Node& node, Point p, double z, const Skip& skip, const Hit& hit) {
    for (const NodePtr& child : node.children()) {
        if (skip(*child)) continue;
        const Point inChild = child->localTransform().inverted().apply(p);
        if (child->hidesPoint(inChild)) continue;
        const double cz = z + child->zPosition;
        hit(child, p, cz);
        if (!child->children().empty()) walkAtPoint(*child, inChild, cz, skip, hit);
    }
}

} // namespace

std::vector<NodePtr> Node::nodesAtPoint(Point p) const {
    struct Hit {
        NodePtr node;
        double z;
        size_t order;
    };
    std::vector<Hit> hits;
    walkAtPoint(*this, p, 0, [](const Node&) { return false; }, [&](const NodePtr& child, Point q, double z) {
        if (child->containsPoint(q)) hits.push_back({child, z, hits.size()});
    });
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.z != b.z ? a.z > b.z : a.order > b.order;
    });
    std::vector<NodePtr> out;
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.node));
    return out;
}

FrontNode frontNodeAt(Scene& scene, Point scenePoint) {
    if (scene.hidden || scene.alpha == 0) return {};
    Node* best = nullptr;
    double bestZ = 0;
    const auto unseen = [](const Node& n) { return n.hidden || n.alpha == 0; };
    walkAtPoint(scene, scenePoint, scene.zPosition, unseen, [&](const NodePtr& child, Point p, double z) {
        const Rect own = child->frame();
        // Later in tree order wins ties, hence >=.
        if (!own.isEmpty() && own.contains(p) && (!best || z >= bestZ)) {
            best = child.get();
            bestZ = z;
        }
    });
    if (!best) return {};
    return {best->shared_from_this(), bestZ};
}

NodePtr hitTest(Scene& scene, Point scenePoint) {
    for (Node* n = frontNodeAt(scene, scenePoint).node.get(); n && n != &scene; n = n->parent())
        if (n->userInteractionEnabled) return n->shared_from_this();
    return scene.shared_from_this();
}

} // namespace sk
