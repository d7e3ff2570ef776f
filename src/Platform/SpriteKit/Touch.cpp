#include "Platform/SpriteKit/Touch.h"

#include "Platform/SpriteKit/Node.h"

namespace sk {

// Scene points are the root's node space, so the node's inverse scene transform maps them.
Point Touch::locationInNode(const Node& node) const {
    return node.sceneTransform().inverted().apply(sceneLocation);
}

Point Touch::previousLocationInNode(const Node& node) const {
    return node.sceneTransform().inverted().apply(previousSceneLocation);
}

} // namespace sk
