/*
 * Builds the target flash overlay: a white fill under a crop node whose mask is the target image.
 */
#include "Extension/ZMMainCircleShadow.h"

#include "Platform/SpriteKit/SpriteNode.h"

ZMMainCircleShadow::ZMMainCircleShadow(Private) : cropNode(sk::CropNode::create()) {}

std::shared_ptr<ZMMainCircleShadow> ZMMainCircleShadow::create(const std::string& imageNamed) {
    auto shadow = std::make_shared<ZMMainCircleShadow>(Private{});
    auto mask = sk::SpriteNode::withImageNamed(imageNamed);
    shadow->cropNode->maskNode = mask;
    // The fill is given the mask image's size so the crop shows the whole image shape.
    shadow->cropNode->addChild(sk::SpriteNode::withColor(sk::Color::white(), mask->size));
    shadow->addChild(shadow->cropNode);
    shadow->alpha = 0;
    return shadow;
}
