#pragma once
#include <memory>
#include <string>

#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/Node.h"

// The white hit-flash overlay of a target: a white fill cropped to the target image's shape.
// Its alpha is 0 at rest; the game node flashes it.
class ZMMainCircleShadow : public sk::Node {
    struct Private {};

public:
    // The overlay for a target image (made only through create: it adds children).
    static std::shared_ptr<ZMMainCircleShadow> create(const std::string& imageNamed);
    explicit ZMMainCircleShadow(Private);

    std::shared_ptr<sk::CropNode> cropNode;

    std::string className() const override { return "ZMMainCircleShadow"; }
};
