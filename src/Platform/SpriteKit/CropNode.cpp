#include "Platform/SpriteKit/CropNode.h"

namespace sk {

NodePtr CropNode::makeCopy() const {
    auto node = std::make_shared<CropNode>();
    copyNodePropertiesTo(*node);
    if (maskNode) node->maskNode = maskNode->copy();
    return node;
}

} // namespace sk
