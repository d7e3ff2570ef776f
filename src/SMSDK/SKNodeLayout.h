#pragma once
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Node.h"

enum class HorizontalAnchorType { left, right, center };
enum class VerticalAnchorType { top, bottom, center };

// The design sizes of the alignment: the 576 x 1024 area that screens are laid out in, and the
// scene's size on this device (768 wide; 1248 high on a phone whose screen is more than 11/6 as
// high as wide, else 1024).
class ConversionPosition {
public:
    static sk::Size layoutSize();
    static sk::Size sceneDesignSize();
};

// Moves the node so that it keeps its distance to the chosen screen edges when the layout area,
// centred on the parent's origin, is replaced by the part of the scene the screen shows. Each
// call moves the node again.
void alignToScreen(sk::Node& node, HorizontalAnchorType horizontal, VerticalAnchorType vertical);
