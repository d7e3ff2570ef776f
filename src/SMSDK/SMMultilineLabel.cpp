/*
 * Lays out text as one label per line under this node. update splits the text into paragraphs at
 * newlines, wraps each paragraph greedily by measuring trial labels against labelWidth, and stacks
 * the lines one leading apart below pos. When asked, it also draws a white frame around them.
 */
#include "SMSDK/SMMultilineLabel.h"

#include <sstream>

SMMultilineLabel::SMMultilineLabel(std::string t, int width, sk::Point p, std::string font, double size,
                                   sk::Color colour, int lead, sk::LabelHorizontalAlignment align, bool border)
    : labelWidth(width), text(std::move(t)), fontName(std::move(font)), fontSize(size), pos(p), fontColor(colour),
      leading(lead), alignment(align), shouldShowBorder(border) {
    update();
}

void SMMultilineLabel::update() {
    // While dontUpdate is set, the existing lines are left as they are.
    if (dontUpdate) return;
    // The old lines are removed first, so repeated updates do not stack labels.
    for (auto& label : labels) label->removeFromParent();
    labels.clear();
    auto makeLine = [&](const std::string& content) {
        auto label = sk::LabelNode::withFontNamed(fontName);
        label->text = content;
        label->fontSize = fontSize;
        label->fontColor = fontColor;
        label->horizontalAlignmentMode = alignment;
        return label;
    };
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // Words are added while the trial line stays narrower than labelWidth. A single word
            // wider than that still gets its own line, because an empty line always takes the next
            // word.
            if (!line.empty() && makeLine(candidate)->frame().width() >= labelWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // Pushed even when empty, so a blank paragraph still takes one line's height.
        lines.push_back(line);
    }
    double x = pos.x;
    // pos.x is the centre of the box, and left or right alignment anchors at its edges. For
    // example, width 300 at x 100 puts left-aligned lines at -50.
    if (alignment == sk::LabelHorizontalAlignment::Left) x = pos.x - labelWidth / 2.0;
    if (alignment == sk::LabelHorizontalAlignment::Right) x = pos.x + labelWidth / 2.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto label = makeLine(lines[i]);
        label->name = "line" + std::to_string(i + 1);
        // The first line sits one leading below pos.y. With leading 20, the lines fall at pos.y -
        // 20, pos.y - 40, and so on.
        label->position = {x, pos.y - double(leading) * double(i + 1)};
        addChild(label);
        labels.push_back(label);
    }
    labelHeight = int(lines.size()) * leading;
    showBorder();
}

void SMMultilineLabel::showBorder() {
    if (!shouldShowBorder) return;
    if (rect) rect->removeFromParent();
    // The frame runs from pos.y - labelHeight up to pos.y. For example, three lines with leading
    // 20 give a frame 60 high, ending at pos.y.
    rect = sk::ShapeNode::withRect({pos.x - labelWidth / 2.0, pos.y - labelHeight, double(labelWidth), double(labelHeight)});
    rect->strokeColor = sk::Color::white();
    rect->lineWidth = 1;
    addChild(rect);
}
