#pragma once
#include <vector>

#include "Platform/Core/Geometry.h"

namespace sk {

class Node;

// One touch; the mouse is one touch. Locations are kept in scene points.
struct Touch {
    int id = 0;
    Point sceneLocation;
    Point previousSceneLocation;
    double timestamp = 0;

    Point locationInNode(const Node& node) const;
    Point previousLocationInNode(const Node& node) const;
};

using Touches = std::vector<Touch>;

} // namespace sk
