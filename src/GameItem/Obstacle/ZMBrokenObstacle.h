#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/Obstacle/ZMObstacle.h"

class ZMRunScene;

// An obstacle that shatters into piece sprites when a blade touches it.
class ZMBrokenObstacle : public ZMObstacle {
public:
    // The image's texture, clear colour, the image's size; keeps the piece image names.
    ZMBrokenObstacle(const std::string& imageNamed, std::optional<std::vector<std::string>> brokenSprites);

    // Piece images, in order.
    std::optional<std::vector<std::string>> brokenSprites;

    // Breaks; the knife is not touched.
    void knockOff(const std::shared_ptr<ZMObstacle>& knife) override;

    // Moves to the scene keeping its place, sends one piece sprite per piece image flying
    // (z 55; the first up-left spinning +5 rad/s, the second up-right spinning -5, later ones
    // straight up at 100 points/s), each removed after 1.5 s, and leaves the tree. Nothing
    // without a shown game scene, and nothing the second time (two blades in one frame);
    // without a piece list no pieces fly.
    virtual void breakObstacle();

    std::string className() const override { return "ZMBrokenObstacle"; }

protected:
    // The break itself; the shown scene when it happened now, null when there is no scene or
    // the obstacle was broken before.
    std::shared_ptr<ZMRunScene> shatter();
};
