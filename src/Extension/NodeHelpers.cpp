/*
 * Reads user data written in scene files to set crop masks and to size labels, and swaps a scene
 * label for a bitmap-font label. Comma texts become points or sizes through readPair, and labels
 * are fitted to a "limitWidth" through their scale.
 */
#include "Extension/NodeHelpers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "Platform/Foundation/TextParts.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace {

// Base font size of a bitmap-font label at scale 1, in points.
constexpr double kBitmapBaseFontSize = 50;

// A decimal number ("12.5", "-3"), surrounding blanks allowed; none for anything else.
std::optional<double> readNumber(std::string_view part) {
    size_t first = part.find_first_not_of(" \t");
    size_t last = part.find_last_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const char* begin = part.data() + first;
    const char* end = part.data() + last + 1;
    double value = 0;
    // Fixed format takes no exponent, and from_chars takes no leading '+'. The finite check turns
    // away "inf" and "nan", which from_chars still accepts.
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The first two numbers of a "a,b" text; none unless both read.
std::optional<sk::Point> readPair(const fnd::Value& value) {
    const std::string* text = value.asString();
    if (!text || text->find(',') == std::string::npos) return std::nullopt;
    // Empty parts are dropped, so ",3,,4" still reads as (3, 4).
    auto parts = fnd::nonEmptyParts(*text, ',');
    if (parts.size() < 2) return std::nullopt;
    auto a = readNumber(parts[0]), b = readNumber(parts[1]);
    if (!a || !b) return std::nullopt;
    return sk::Point(*a, *b);
}

sk::SpriteNodePtr maskFromText(const std::string& text) {
    // A comma marks a size, so "40,40" is a 40 by 40 white rectangle. A text with a comma that
    // does not read as two numbers gives no mask at all, not an image lookup.
    if (text.find(',') != std::string::npos) {
        auto pair = readPair(fnd::Value(text));
        if (!pair) return nullptr;
        return sk::SpriteNode::withColor(sk::Color::white(), {pair->x, pair->y});
    }
    if (text.empty()) return nullptr;
    return sk::SpriteNode::withImageNamed(text);
}

sk::LabelVerticalAlignment bitmapVertical(sk::LabelVerticalAlignment mode) {
    switch (mode) {
    case sk::LabelVerticalAlignment::Bottom: return sk::LabelVerticalAlignment::Bottom;
    case sk::LabelVerticalAlignment::Top: return sk::LabelVerticalAlignment::Top;
    default: return sk::LabelVerticalAlignment::Center;
    }
}

} // namespace

void applyCropMaskFromUserData(sk::CropNode& cropNode) {
    if (!cropNode.userData) return;
    const std::string* maskText = cropNode.userValue("mask").asString();
    if (!maskText) return;
    auto mask = maskFromText(*maskText);
    // The mask is assigned before the null check, which is what clears an existing mask for an
    // empty or unreadable text.
    cropNode.maskNode = mask;
    if (!mask) return;
    if (auto pos = readPair(cropNode.userValue("maskPos"))) mask->position = *pos;
    if (auto anchor = readPair(cropNode.userValue("maskAnchor"))) mask->anchorPoint = *anchor;
}

std::shared_ptr<sk::BitmapLabelNode> replaceWithBitmapLabel(const std::string& fontName,
                                                           const std::shared_ptr<sk::LabelNode>& label) {
    if (!label) return nullptr;
    auto bitmap = sk::BitmapLabelNode::create(fontName, label->text);
    if (!bitmap) return nullptr;
    // Example: a 25-point label gives scale 0.5.
    double scale = label->fontSize / kBitmapBaseFontSize;
    bitmap->position = label->position;
    bitmap->zPosition = label->zPosition;
    bitmap->zRotation = label->zRotation;
    bitmap->name = label->name;
    bitmap->setScale(scale);
    bitmap->alpha = label->alpha;
    bitmap->hidden = label->hidden;
    if (label->userData) {
        bitmap->userData = std::make_shared<fnd::Dictionary>(*label->userData);
        // The key is only overwritten when already present. A label without "coreScale" gets none,
        // and the bitmap version of fitLabelToLimitWidth then does nothing for it.
        if (bitmap->userData->contains("coreScale")) (*bitmap->userData)["coreScale"] = scale;
    }
    bitmap->verticalAlignmentMode = bitmapVertical(label->verticalAlignmentMode);
    bitmap->horizontalAlignmentMode = label->horizontalAlignmentMode;
    // The children are copied first because moving each one changes the label's own child list
    // while it is being walked.
    auto children = label->children();
    for (const auto& child : children) {
        child->removeFromParent();
        bitmap->addChild(child);
    }
    // The bitmap label is added while the old label still has its parent, and only then is the old
    // label detached.
    if (auto parent = label->parentPtr()) parent->addChild(bitmap);
    label->removeFromParent();
    return bitmap;
}

void fitLabelToLimitWidth(sk::LabelNode& label) {
    const double limit = label.userValue("limitWidth").doubleOr(0);
    // Written as !(limit > 0) so a NaN limit is also turned away. A zero xScale would divide by
    // zero below.
    if (!(limit > 0) || label.xScale == 0) return;
    const double width = label.frame().width() / label.xScale;
    // Example: frame width 240 at xScale 2 is 120 unscaled; with limit 100 both axes get scale
    // 100/120, about 0.83.
    label.setScale(width < limit ? 1 : limit / width);
}

void fitLabelToLimitWidth(sk::BitmapLabelNode& label) {
    const double limit = label.userValue("limitWidth").doubleOr(0);
    const auto& core = label.userValue("coreScale");
    if (!(limit > 0) || !core.isNumber()) return;
    const double base = core.doubleOr(1);
    const double width = base * label.totalWidth();
    // Example: coreScale 0.5 and totalWidth 300 give 150; with limit 120 the scale becomes 0.5 *
    // 0.8 = 0.4. A zero or negative width keeps the base.
    label.setScale(width < limit || width <= 0 ? base : base * (limit / width));
}

std::array<float, 4> colorComponents(const sk::Color& color) { return {color.r, color.g, color.b, color.a}; }
