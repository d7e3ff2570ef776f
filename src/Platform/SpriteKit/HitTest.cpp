#include "Platform/SpriteKit/HitTest.h"

#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace {

struct Best {
    Node* node = nullptr;
    double z = 0;
};

// p is in n's own coordinates; z is n's global z.
void search(const Node& n, Point p, double z, Best& best) {
    for (const NodePtr& child : n.children()) {
        if (child->hidden || child->alpha == 0) continue;
        const Point inChild = child->localTransform().inverted().apply(p);
        // Nothing in a crop node takes a touch where its mask hides it.
        if (auto* crop = dynamic_cast<const CropNode*>(child.get()); crop && crop->masksOut(inChild)) continue;
        double cz = z + child->zPosition;
        Rect own = child->frame();
        // Later in tree order wins ties, hence >=.
        if (!own.isEmpty() && own.contains(p) && (!best.node || cz >= best.z)) best = {child.get(), cz};
        if (!child->children().empty()) search(*child, inChild, cz, best);
    }
}

} // namespace

FrontNode frontNodeAt(Scene& scene, Point scenePoint) {
    if (scene.hidden || scene.alpha == 0) return {};
    Best best;
    search(scene, scenePoint, scene.zPosition, best);
    if (!best.node) return {};
    return {best.node->shared_from_this(), best.z};
}

NodePtr hitTest(Scene& scene, Point scenePoint) {
    for (Node* n = frontNodeAt(scene, scenePoint).node.get(); n && n != &scene; n = n->parent())
        if (n->userInteractionEnabled) return n->shared_from_this();
    return scene.shared_from_this();
}

} // namespace sk
