#pragma once
#include <string>

#include "GameItem/Obstacle/ZMObstacle.h"

// A sliding obstacle whose sprite would move up and down by the offsets. It is never made:
// it has no public constructor. The contact handler still tells it apart by type.
class ZMMotionObstacle : public ZMObstacle {
public:
    sk::SpriteNodePtr motionSprite;
    double moveOffsetUp = 0;
    double moveOffsetDown = 0;

    std::string className() const override { return "ZMMotionObstacle"; }

private:
    ZMMotionObstacle() = default;
};
