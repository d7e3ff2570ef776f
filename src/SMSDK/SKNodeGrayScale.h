#pragma once
#include "Platform/SpriteKit/Node.h"

// Greys the node and all its descendants out (true) or restores them (false). Sprites draw in
// luminance grey; a label keeps its own colour under "GrayScale_originalColor" of its user data
// (the first greying's colour) and shows its luminance grey, and gets that colour back, and the
// entry removed, when restored.
void setGrayScale(sk::Node& node, bool gray);
