/*
 * Crops a node's children to its mask node; hit testing hides points outside the mask's
 * accumulated frame, and an empty (null) frame hides all.
 */
#include "Platform/SpriteKit/CropNode.h"

namespace sk {

bool CropNode::hidesPoint(Point p) const {
    if (!maskNode) return false;
    const Rect shown = maskNode->calculateAccumulatedFrame();
    return shown.isNull || !shown.contains(p);
}

NodePtr CropNode::makeCopy() const {
    auto node = std::make_shared<CropNode>();
    copyNodePropertiesTo(*node);
    if (maskNode) node->maskNode = maskNode->copy();
    return node;
}

} // namespace sk
