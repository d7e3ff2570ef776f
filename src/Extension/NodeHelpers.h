#pragma once
#include <array>
#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/LabelNode.h"

// Sets a crop node's mask from its scene-file user data (texts):
//   "mask"        "w,h" a white untextured rectangle of that size; "name" the image of that
//                 name; an empty text or fewer than two numbers clears the mask. Missing or not
//                 a text: the mask is left as it is and the keys below do nothing.
//   "maskPos"     "x,y" the new mask's position.
//   "maskAnchor"  "x,y" the new mask's anchor point.
// Parts are split at commas, empty parts dropped; parts past the second are ignored.
void applyCropMaskFromUserData(sk::CropNode& cropNode);

// Puts a bitmap-font label of `fontName` in the place of a scene-file label: same text,
// position, z, rotation, name, alpha and hidden state, scale = font size / 50, a copy of the
// user data (its "coreScale", when present, becomes font size / 50), matching alignment and
// the label's children. The new label takes the old one's place in its parent. Null, and the
// old label left in place, when the font cannot be loaded.
std::shared_ptr<sk::BitmapLabelNode> replaceWithBitmapLabel(const std::string& fontName,
                                                           const std::shared_ptr<sk::LabelNode>& label);

// A label's scale from its user data's "limitWidth": 1, or down to the limit when its unscaled
// width (frame width / x scale) is not below it. Nothing without a positive limit.
void fitLabelToLimitWidth(sk::LabelNode& label);
// A bitmap-font label's scale from its user data: its base scale "coreScale", or down to
// "limitWidth" when the base-scaled width is not below it. Nothing without a positive limit or
// without "coreScale".
void fitLabelToLimitWidth(sk::BitmapLabelNode& label);

// Red, green, blue and alpha, for a shader uniform.
std::array<float, 4> colorComponents(const sk::Color& color);
