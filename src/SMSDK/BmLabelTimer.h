#pragma once
#include <memory>
#include <string>

#include "Platform/SpriteKit/BitmapLabelNode.h"

// A bitmap-font text node under its own class name; it adds nothing.
class BmLabelTimer : public sk::BitmapLabelNode {
public:
    using sk::BitmapLabelNode::BitmapLabelNode;
    // nullptr when the font cannot be loaded.
    static std::shared_ptr<BmLabelTimer> initWithText(const std::string& text, const std::string& fontName);

    std::string className() const override { return "BmLabelTimer"; }
};
