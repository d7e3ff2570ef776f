#pragma once
#include <string>

#include "GameItem/Obstacle/ZMBrokenObstacle.h"

// A heart on the rim. No level-file type makes one.
class ZMHeartObstacle : public ZMBrokenObstacle {
public:
    using ZMBrokenObstacle::ZMBrokenObstacle;

    // Breaks, then with a shown game scene: one more heart (saved), the scene's heart label,
    // "drop.mp3".
    void breakObstacle() override;

    std::string className() const override { return "ZMHeartObstacle"; }
};
