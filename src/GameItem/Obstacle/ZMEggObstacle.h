#pragma once
#include <string>

#include "GameItem/Obstacle/ZMBrokenObstacle.h"

// The chestnut on the rim ("ZM_Gameplay_Chestnut1", pieces "ZM_Gameplay_Chestnut_Slice_1"
// and "_2"). Breaking it pays one chestnut; the knife flies on.
class ZMEggObstacle : public ZMBrokenObstacle {
public:
    using ZMBrokenObstacle::ZMBrokenObstacle;

    static constexpr const char* imageName = "ZM_Gameplay_Chestnut1";
    static constexpr const char* pieceImage1 = "ZM_Gameplay_Chestnut_Slice_1";
    static constexpr const char* pieceImage2 = "ZM_Gameplay_Chestnut_Slice_2";

    // Breaks, then with a shown game scene: one more chestnut (saved, listeners told), the
    // scene's chestnut label, "EggBroken.mp3".
    void breakObstacle() override;

    std::string className() const override { return "ZMEggObstacle"; }
};
