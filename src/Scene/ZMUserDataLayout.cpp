/*
 * Reads layout hints from a node's user data and applies them; each helper does nothing when its
 * key is missing or holds the wrong kind of value.
 */
#include "Scene/ZMUserDataLayout.h"

#include <cmath>

#include "Extension/NodeHelpers.h"
#include "Platform/SpriteKit/ActionFile.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"

namespace {
std::optional<double> number(const sk::Node& node, const std::string& key) {
    const fnd::Value& v = node.userValue(key);
    // Integers and doubles both count as numbers and come back as a double; strings and booleans
    // give no value.
    if (v.isInteger() || v.isDouble()) return v.doubleOr(0);
    return std::nullopt;
}
} // namespace

std::optional<HorizontalAnchorType> ZMUserDataLayout::anchorHori(const sk::Node& node) {
    auto value = number(node, "anchorHori");
    // A fraction such as 0.5 is rejected before the three exact matches, and values such as 2 or
    // -3 match none.
    if (!value || *value != std::floor(*value)) return std::nullopt;
    if (*value == -1) return HorizontalAnchorType::left;
    if (*value == 0) return HorizontalAnchorType::center;
    if (*value == 1) return HorizontalAnchorType::right;
    return std::nullopt;
}

void ZMUserDataLayout::alignByAnchorHori(sk::Node& node) {
    if (auto anchor = anchorHori(node)) alignToScreen(node, *anchor, VerticalAnchorType::center);
}

void ZMUserDataLayout::fitToLimitWidth(sk::Node& node) {
    if (auto* bitmap = dynamic_cast<sk::BitmapLabelNode*>(&node)) {
        // Bitmap labels go to fitLabelToLimitWidth and skip the generic scaling below.
        fitLabelToLimitWidth(*bitmap);
        return;
    }
    auto limit = number(node, "limitWidth");
    // !(x > 0) also rejects NaN, and the zero-xScale check keeps the division below from dividing
    // by zero.
    if (!limit || !(*limit > 0) || node.xScale == 0) return;
    // This is the width at scale 1. A frame 300 wide at xScale 1.5 gives 200: a limit of 150 then
    // sets scale 0.75, while a limit of 250 sets scale 1. setScale changes both axes.
    const double width = node.frame().width() / std::abs(node.xScale);
    node.setScale(width < *limit ? 1 : *limit / width);
}

void ZMUserDataLayout::moveUnderNamedSibling(const sk::NodePtr& node) {
    const std::string* name = node ? node->userValue("parent").asString() : nullptr;
    auto parent = node ? node->parentPtr() : nullptr;
    if (!name || !parent) return;
    auto sibling = parent->childNodeWithName(*name);
    // A missing sibling, or a node that names itself, leaves the node where it is.
    if (!sibling || sibling == node) return;
    node->moveToParent(sibling);
    // Drawn at the same depth as before: z adds up from the scene down, and the two shared a parent.
    node->zPosition -= sibling->zPosition;
}

void ZMUserDataLayout::unparentToBase(const sk::NodePtr& node, const sk::NodePtr& base) {
    if (!node || !base || node->parent() == base.get()) return;
    const fnd::Value& flag = node->userValue("unparent");
    if (flag.isBool() && flag.boolOr(false)) node->moveToParent(base);
}

sk::NodePtr ZMUserDataLayout::applyBitmapFont(const sk::NodePtr& node) {
    auto label = sk::nodeCast<sk::LabelNode>(node);
    const std::string* font = node ? node->userValue("bitmapFont").asString() : nullptr;
    if (!label || !font || font->empty()) return node;
    if (auto replaced = replaceWithBitmapLabel(*font, label)) return replaced;
    return node;
}

sk::ActionPtr ZMUserDataLayout::namedAction(const sk::Node& node, const std::string& key) {
    const std::string* name = node.userValue(key).asString();
    if (!name) return nullptr;
    return sk::ActionFile::shared()->action(*name);
}
