/*
 * Lays out and draws a label from a bitmap font: the text is split at newlines, the first baseline
 * comes from the vertical alignment and later lines step down by the font's line height. Each line
 * is placed horizontally by its own width, and every glyph with an image becomes one textured quad
 * sent to the draw builder. textRect() and frame() use the same baseline and alignment math as
 * emitDraw(), so the reported box matches what is drawn.
 */
#include "Platform/SpriteKit/BitmapLabelNode.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace sk {

namespace {

// The views point into `text` and are valid only while it is unchanged; "a\n" gives "a" and an
// empty line, and empty text gives one empty line.
std::vector<std::string_view> splitLines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
        lines.push_back(rest.substr(0, nl));
    lines.push_back(rest);
    return lines;
}

} // namespace

std::shared_ptr<BitmapLabelNode> BitmapLabelNode::create(const std::string& fontName, const std::string& text) {
    auto font = BitmapFont::named(fontName);
    if (!font) return nullptr;
    auto node = std::make_shared<BitmapLabelNode>(std::move(font));
    node->text = text;
    return node;
}

BitmapLabelNode::BitmapLabelNode(std::shared_ptr<const BitmapFont> font) : font_(std::move(font)) {}

double BitmapLabelNode::totalWidth() const {
    double w = 0;
    // Unscaled widths; the widest line sets the block width.
    for (auto line : splitLines(text)) w = std::max(w, font_->lineWidth(line));
    return w;
}

// With ascent 40, descent 10, line height 60 and three lines (gap 120): Top gives -40 so the
// block's top is at the origin; Bottom gives 130 so the last line's descent ends at 0; Center
// gives 45 so the block spans +85 to -85; Baseline gives 120 so the last baseline is at 0.
double BitmapLabelNode::firstBaseline(int lineCount) const {
    const double a = font_->ascent(), d = font_->descent(), gap = font_->lineHeight() * (lineCount - 1);
    double y = 0;
    switch (verticalAlignmentMode) {
        case LabelVerticalAlignment::Top: y = -a; break;
        case LabelVerticalAlignment::Bottom: y = gap + d; break;
        case LabelVerticalAlignment::Center: y = (a + gap + d) / 2 - a; break;
        case LabelVerticalAlignment::Baseline: y = gap; break;
    }
    return y * fontScale;
}

double BitmapLabelNode::lineStart(double width) const {
    switch (horizontalAlignmentMode) {
        case LabelHorizontalAlignment::Left: return 0;
        case LabelHorizontalAlignment::Right: return -width;
        case LabelHorizontalAlignment::Center: break;
    }
    // Center is also the result for any value the switch does not return on.
    return -width / 2;
}

Rect BitmapLabelNode::textRect() const {
    if (text.empty()) return Rect::null();
    auto lines = splitLines(text);
    const int n = int(lines.size());
    // The block runs from the first line's ascent down to the last line's descent.
    const double top = firstBaseline(n) + font_->ascent() * fontScale;
    const double height = (font_->ascent() + font_->descent() + font_->lineHeight() * (n - 1)) * fontScale;
    const double width = totalWidth() * fontScale;
    return {lineStart(width), top - height, width, height};
}

Rect BitmapLabelNode::frame() const { return localTransform().applyToRect(textRect()); }

void BitmapLabelNode::emitDraw(DrawBuilder& builder) const {
    // With a font scale of 0 every quad would collapse to a point, so nothing is emitted.
    if (text.empty() || fontScale == 0) return;
    const auto lines = splitLines(text);
    double baseline = firstBaseline(int(lines.size()));
    for (auto line : lines) {
        // Each line is measured and aligned separately, so short lines in a centred block are
        // centred on their own.
        double pen = lineStart(font_->lineWidth(line) * fontScale);
        for (size_t pos = 0; pos < line.size();) {
            const BitmapGlyph* g = font_->glyph(BitmapFont::nextCodePoint(line, &pos));
            // A code point with neither its own glyph nor '?' is skipped without moving the pen.
            if (!g) continue;
            if (g->hasImage()) {
                double x0 = pen + g->left * fontScale, y1 = baseline + g->top * fontScale;
                double x1 = x0 + g->width * fontScale, y0 = y1 - g->height * fontScale;
                // Corner order bottom-left, bottom-right, top-right, top-left, as addQuad expects.
                const Point corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                builder.addQuad(font_->texture(), corners, g->uv, color, blendMode);
            }
            // Blank glyphs still move the pen.
            pen += g->advance * fontScale;
        }
        baseline -= font_->lineHeight() * fontScale;
    }
}

NodePtr BitmapLabelNode::makeCopy() const {
    // The copy shares the loaded font instead of loading it again.
    auto node = std::make_shared<BitmapLabelNode>(font_);
    copyNodePropertiesTo(*node);
    node->text = text;
    node->fontScale = fontScale;
    node->color = color;
    node->blendMode = blendMode;
    node->horizontalAlignmentMode = horizontalAlignmentMode;
    node->verticalAlignmentMode = verticalAlignmentMode;
    return node;
}

} // namespace sk
