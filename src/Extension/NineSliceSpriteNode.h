#pragma once
#include <optional>

#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"

// A nine-slice sprite's fields. It has no operations and no public constructor: nothing makes one.
class NineSliceSpriteNode : public sk::Node {
public:
    sk::SpriteNodePtr fillSprite;
    std::optional<sk::Size> realSize;
    std::optional<sk::Size> coreRealSize;
    std::optional<sk::Size> textureSize;
    std::optional<double> fullScaleX;
    std::optional<double> fullScaleY;

private:
    NineSliceSpriteNode() = default;
};
