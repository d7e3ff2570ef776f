#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/BitmapFont.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/TextLayout.h"

namespace sk {

// A text drawn from a bitmap font's glyph atlas (colours and outline are baked into the atlas).
// Lines break at "\n" only. fontScale scales the glyphs (1 = the font's nominal size, 50 points)
// without touching the node's own scale. Alignment is around the node's origin as for LabelNode:
// Center is the middle of the text block, Baseline the last line's baseline.
class BitmapLabelNode : public Node {
public:
    // nullptr when the font cannot be loaded.
    static std::shared_ptr<BitmapLabelNode> create(const std::string& fontName, const std::string& text = "");
    explicit BitmapLabelNode(std::shared_ptr<const BitmapFont> font);

    std::string text;
    double fontScale = 1;
    Color color = Color::white();  // multiplies the glyphs' own colours
    BlendMode blendMode = BlendMode::Alpha;
    LabelHorizontalAlignment horizontalAlignmentMode = LabelHorizontalAlignment::Center;
    LabelVerticalAlignment verticalAlignmentMode = LabelVerticalAlignment::Center;

    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    const std::string& fontName() const { return font_->name(); }
    // Width of the widest line at font scale 1, in points (the node's space before fontScale).
    double totalWidth() const;
    // The text block in the node's own space, font scale applied (a null rect for no text).
    Rect textRect() const;
    Rect frame() const override;
    void emitDraw(DrawBuilder& builder) const override;
    std::string className() const override { return "BitmapLabelNode"; }
    std::string kind() const override { return "bitmapLabel"; }

protected:
    NodePtr makeCopy() const override;

private:
    // Baseline of the first line and the x where each line starts, font scale applied.
    double firstBaseline(int lineCount) const;
    double lineStart(double width) const;

    std::shared_ptr<const BitmapFont> font_;
};

using BitmapLabelNodePtr = std::shared_ptr<BitmapLabelNode>;

} // namespace sk
