#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/ShapeNode.h"

// Word-wrapped text made of one label per line ("line1", "line2", ...), line n at
// y = pos.y - leading x n.
class SMMultilineLabel : public sk::Node {
public:
    SMMultilineLabel(std::string text, int labelWidth, sk::Point pos, std::string fontName, double fontSize,
                     sk::Color fontColor, int leading, sk::LabelHorizontalAlignment alignment, bool shouldShowBorder);

    int labelWidth;
    int labelHeight = 0;
    std::string text;
    std::string fontName;
    double fontSize;
    sk::Point pos;
    sk::Color fontColor;
    int leading;
    sk::LabelHorizontalAlignment alignment;
    bool dontUpdate = false;
    bool shouldShowBorder;
    std::shared_ptr<sk::ShapeNode> rect;
    std::vector<std::shared_ptr<sk::LabelNode>> labels;

    // Lays the lines out again (not while dontUpdate). Words join a line while it stays
    // narrower than labelWidth; a word wider than that stands on a line of its own.
    void update();
    void showBorder();

    std::string className() const override { return "SMMultilineLabel"; }
};
