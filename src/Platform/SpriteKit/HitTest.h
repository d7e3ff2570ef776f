#pragma once
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Node.h"

namespace sk {

class Scene;

// The node that receives a touch at a scene point.
//
// 1. Candidates are the scene's descendants whose own frame() (not the accumulated one:
//    a plain node has no content and is never a candidate itself) contains the point.
//    Hidden subtrees and subtrees of alpha 0 (effective alpha 0) are skipped, and so is a
//    subtree whose node hides the point (Node::hidesPoint: a crop node outside its mask).
// 2. The front candidate wins: the highest global z (the sum of zPosition along the
//    ancestors); among equal z the one drawn later, that is later in tree order.
// 3. From it, walk up to the first node with userInteractionEnabled (itself included): a
//    plain interactive node is thus hit through its children, and an interactive node
//    with empty handlers absorbs taps meant for what lies under it.
// 4. With no candidate, or no interactive node on the way up, the scene.
NodePtr hitTest(Scene& scene, Point scenePoint);

// The front candidate of steps 1 and 2 (null when none) and its global z.
struct FrontNode {
    NodePtr node;
    double z = 0;
};
FrontNode frontNodeAt(Scene& scene, Point scenePoint);

} // namespace sk
