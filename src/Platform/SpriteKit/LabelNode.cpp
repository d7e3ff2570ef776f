/*
 * Builds label nodes, caches their text layout, and turns that layout into a placed rectangle and
 * a tinted draw. layout() lays the text out again only when one of its six style inputs differs
 * from the style last laid out. textRect places the layout's size by both alignment modes, and
 * frame and emitDraw both go through it. Copies carry the label's settings but not the cached
 * layout, which each copy builds on first use.
 */
#include "Platform/SpriteKit/LabelNode.h"

#include <algorithm>

namespace sk {

std::shared_ptr<LabelNode> LabelNode::withFontNamed(const std::string& fontName) {
    auto node = create();
    node->fontName = fontName;
    return node;
}

std::shared_ptr<LabelNode> LabelNode::withText(const std::string& text) {
    auto node = create();
    node->text = text;
    return node;
}

// Any change to text, font name, size, line count, maximum width or horizontal alignment makes a
// new layout. Vertical alignment is not compared because only textRect reads it.
const std::shared_ptr<const TextLayout>& LabelNode::layout() const {
    const TextStyle& laid = layoutStyle_;
    if (layout_ && laid.text == text && laid.fontName == fontName && laid.fontSize == fontSize &&
        laid.numberOfLines == numberOfLines && laid.maxWidth == preferredMaxLayoutWidth &&
        laid.alignment == horizontalAlignmentMode)
        return layout_;
    TextStyle style{text, fontName, fontSize, numberOfLines, preferredMaxLayoutWidth, horizontalAlignmentMode};
    // Callers treat a null layout as no text, with zero size and nothing drawn.
    layout_ = TextLayout::make(style);
    layoutStyle_ = std::move(style);
    return layout_;
}

Rect LabelNode::textRect() const {
    const auto& l = layout();
    double w = l ? l->size.width : 0, h = l ? l->size.height : 0;
    double x = 0;
    // Example: a layout 100 wide and 40 high, centred, with lastBaseline 10 and Baseline mode,
    // gives x = -50 and top = 10, so the rect is {-50, -30, 100, 40}.
    switch (horizontalAlignmentMode) {
        case LabelHorizontalAlignment::Left: x = 0; break;
        case LabelHorizontalAlignment::Center: x = -w / 2; break;
        case LabelHorizontalAlignment::Right: x = -w; break;
    }
    double top = 0;  // y of the block's top edge
    switch (verticalAlignmentMode) {
        case LabelVerticalAlignment::Baseline: top = l ? l->lastBaseline : 0; break;
        case LabelVerticalAlignment::Center: top = h / 2; break;
        case LabelVerticalAlignment::Top: top = 0; break;
        case LabelVerticalAlignment::Bottom: top = h; break;
    }
    return {x, top - h, w, h};
}

Rect LabelNode::frame() const { return localTransform().applyToRect(textRect()); }

void LabelNode::emitDraw(DrawBuilder& builder) const {
    const auto& l = layout();
    // Without a layout or texture the label adds nothing to the draw list.
    if (!l || !l->texture) return;
    // The factor is clamped to [0, 1], so with fontColor red 1, color red 0 and factor 0.25 the
    // red channel is 0.75. Alpha always comes from fontColor.
    float f = float(std::clamp(colorBlendFactor, 0.0, 1.0));
    Color tint{fontColor.r + (color.r - fontColor.r) * f, fontColor.g + (color.g - fontColor.g) * f,
               fontColor.b + (color.b - fontColor.b) * f, fontColor.a};
    builder.addRect(l->texture, textRect(), tint, blendMode);
}

void LabelNode::copyLabelPropertiesTo(LabelNode& target) const {
    // Base node properties come first; the layout cache is left empty, so the copy lays out its
    // own text.
    copyNodePropertiesTo(target);
    target.text = text;
    target.fontName = fontName;
    target.fontSize = fontSize;
    target.fontColor = fontColor;
    target.color = color;
    target.colorBlendFactor = colorBlendFactor;
    target.blendMode = blendMode;
    target.horizontalAlignmentMode = horizontalAlignmentMode;
    target.verticalAlignmentMode = verticalAlignmentMode;
    target.numberOfLines = numberOfLines;
    target.preferredMaxLayoutWidth = preferredMaxLayoutWidth;
}

NodePtr LabelNode::makeCopy() const {
    auto node = std::make_shared<LabelNode>();
    copyLabelPropertiesTo(*node);
    return node;
}

} // namespace sk
