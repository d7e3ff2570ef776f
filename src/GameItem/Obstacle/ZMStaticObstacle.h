#pragma once
#include <memory>
#include <string>

#include "GameItem/Obstacle/ZMObstacle.h"

// A spike on the rim ("ZM_Gameplay_Triangle_Calk") and the base of every knife sprite.
// Reacts to a hit as every obstacle does: the flying knife is knocked off.
class ZMStaticObstacle : public ZMObstacle {
public:
    using ZMObstacle::ZMObstacle;
    // The image's texture, white, at the image's size.
    static std::shared_ptr<ZMStaticObstacle> withImageNamed(const std::string& name);

    void knockOff(const std::shared_ptr<ZMObstacle>& knife) override;

    std::string className() const override { return "ZMStaticObstacle"; }
};
