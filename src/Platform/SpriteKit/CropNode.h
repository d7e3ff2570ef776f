#pragma once
#include <memory>

#include "Platform/SpriteKit/Node.h"

namespace sk {

// Shows its children only where its mask node has alpha. The mask is positioned in this
// node's space and is not part of the tree; without a mask the children are not cropped.
class CropNode : public Node {
public:
    static std::shared_ptr<CropNode> create() { return std::make_shared<CropNode>(); }

    NodePtr maskNode;

    // A point of this node's space outside the mask's accumulated frame, where nothing of the
    // node shows and nothing in it takes a touch. None without a mask.
    bool hidesPoint(Point p) const override;

    std::string className() const override { return "SKCropNode"; }
    std::string kind() const override { return "crop"; }

protected:
    NodePtr makeCopy() const override;
};

} // namespace sk
