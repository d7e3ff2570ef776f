#pragma once
#include <memory>
#include <string>

#include "GameItem/Obstacle/ZMStaticObstacle.h"
#include "GameItem/ZMKnifeType.h"

// Every knife sprite: queued, flying, stuck or placed by the level. Made by makeKnifeObstacle.
class ZMKnifeObstacle : public ZMStaticObstacle {
public:
    using ZMStaticObstacle::ZMStaticObstacle;

    void knockOff(const std::shared_ptr<ZMObstacle>& knife) override;

    std::string className() const override { return "ZMKnifeObstacle"; }
};

// Node names of a knife's two body carriers, and of a target obstacle's own sprite.
inline constexpr const char* kBladeObName = "BladeObName";
inline constexpr const char* kMainObName = "MainObName";

// A knife sprite of the skin at the image's size, z -1, with two body carriers: "BladeObName"
// (blade outline; dynamic, category 4, contact test 2|8|16, collision 0) and "MainObName"
// (handle outline; static, category 2, contact test 0, collision 4); neither falls under
// gravity. A skin without outlines gets carriers without bodies.
std::shared_ptr<ZMKnifeObstacle> makeKnifeObstacle(ZMKnifeType skin);
