#pragma once
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Touch.h"

namespace ui {

class View;

// One touch as the application's views see it: window points (origin top-left, y down), and
// the same touch in the scene of the 2D view, for views that pass touches on to the scene.
struct Touch {
    sk::Point location;
    sk::Point previousLocation;
    double timestamp = 0;  // seconds of view time
    sk::Touch sceneTouch;

    sk::Point locationInView(const View& view) const;
    sk::Point previousLocationInView(const View& view) const;
};

using Touches = std::vector<Touch>;

// The scene side of a set of touches.
sk::Touches sceneTouches(const Touches& touches);

} // namespace ui
