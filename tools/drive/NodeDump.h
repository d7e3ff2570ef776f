#pragma once
#include <optional>

#include "Platform/Foundation/Value.h"
#include "Platform/SpriteKit/Node.h"

namespace drive {

// A node and its subtree as a dictionary: kind, class, name, position [x, y], z, rotation,
// scale [x, y], hidden, alpha, texture (sprites), text (labels), children.
fnd::Value dumpNode(const sk::Node& node);

// The node a `tap-node` argument names in `root`: "name" is the first node of that name in
// the tree; names starting with "/" are search paths as childNodeWithName takes them.
sk::NodePtr findNode(const sk::Node& root, const std::string& name);

// The centre of `node`'s accumulated frame in `scene`'s coordinates, where a tap on it lands;
// none when the node covers no area.
std::optional<sk::Point> centreInScene(const sk::Node& node, const sk::Node& scene);

} // namespace drive
