#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/TextLayout.h"

namespace sk {

// A text in a TrueType font of the font table, positioned by its alignment modes around the
// node's origin. The text is drawn in fontColor blended toward color by colorBlendFactor.
class LabelNode : public Node {
public:
    LabelNode() = default;
    static std::shared_ptr<LabelNode> create() { return std::make_shared<LabelNode>(); }
    static std::shared_ptr<LabelNode> withFontNamed(const std::string& fontName);
    static std::shared_ptr<LabelNode> withText(const std::string& text);

    std::string text;
    std::string fontName = "HelveticaNeue-UltraLight";
    double fontSize = 32;  // points
    Color fontColor = Color::white();
    Color color = Color::white();
    double colorBlendFactor = 0;
    BlendMode blendMode = BlendMode::Alpha;
    LabelHorizontalAlignment horizontalAlignmentMode = LabelHorizontalAlignment::Center;
    // Baseline puts the last line's baseline at the origin.
    LabelVerticalAlignment verticalAlignmentMode = LabelVerticalAlignment::Baseline;
    int numberOfLines = 1;               // 0: no limit
    double preferredMaxLayoutWidth = 0;  // points; wraps when > 0 and numberOfLines != 1

    // The text block's rectangle in the node's own space (empty for no text).
    Rect textRect() const;
    Rect frame() const override;
    void emitDraw(DrawBuilder& builder) const override;
    std::string className() const override { return "SKLabelNode"; }
    std::string kind() const override { return "label"; }

protected:
    NodePtr makeCopy() const override;
    void copyLabelPropertiesTo(LabelNode& target) const;

private:
    const std::shared_ptr<const TextLayout>& layout() const;
    mutable std::shared_ptr<const TextLayout> layout_;
    mutable TextStyle layoutStyle_;
};

using LabelNodePtr = std::shared_ptr<LabelNode>;

} // namespace sk
