/*
 * A label node that draws a copy of itself behind itself, as a child label in a shadow colour at
 * an offset, with zPosition -0.001. setText and setFontSize write both the label and the shadow,
 * and updateFrame catches text or size written straight into the fields. initWithLabel and
 * convertShadowConfig replace a plain label in the tree, taking over its parent, place and
 * children. cloneLabel and makeCopy make copies. The shadow child is held in shadowLabel. In a
 * copy from makeCopy, it is found by copiedShadowIndex_ on the first shadow() call.
 */
#include "SMSDK/SKDropShadowLabelNode.h"

#include <vector>

#include "SMSDK/UIColor.h"

// Only text and look are copied; position, zPosition, name, hidden, parent and children are left
// to the callers, which copy what they need.
void copyLabelProperties(const sk::LabelNode& from, sk::LabelNode& to) {
    to.fontName = from.fontName;
    to.blendMode = from.blendMode;
    to.color = from.color;
    to.fontSize = from.fontSize;
    to.fontColor = from.fontColor;
    to.text = from.text;
    to.colorBlendFactor = from.colorBlendFactor;
    to.horizontalAlignmentMode = from.horizontalAlignmentMode;
    to.verticalAlignmentMode = from.verticalAlignmentMode;
    to.xScale = from.xScale;
    to.yScale = from.yScale;
    to.zRotation = from.zRotation;
    to.userData = from.userData;
    to.numberOfLines = from.numberOfLines;
    to.preferredMaxLayoutWidth = from.preferredMaxLayoutWidth;
}

SKDropShadowLabelNode::SKDropShadowLabelNode() { wantsFrameUpdates_ = true; }

void SKDropShadowLabelNode::updateFrame(double) {
    // A text or size written straight into the label reaches the shadow before the frame is drawn.
    auto* s = shadow();
    if (!s) return;
    if (s->text != text) s->text = text;
    if (s->fontSize != fontSize) s->fontSize = fontSize;
}

std::shared_ptr<SKDropShadowLabelNode> SKDropShadowLabelNode::withFontNamed(const std::string& fontName) {
    auto label = create();
    label->fontName = fontName;
    return label;
}

sk::LabelNode* SKDropShadowLabelNode::shadow() {
    // makeCopy sets copiedShadowIndex_; the index is read once and then cleared to -1, even when
    // the child there is not a label, so later calls use shadowLabel alone.
    if (!shadowLabel && copiedShadowIndex_ >= 0 && size_t(copiedShadowIndex_) < children().size())
        shadowLabel = std::dynamic_pointer_cast<sk::LabelNode>(children()[size_t(copiedShadowIndex_)]);
    copiedShadowIndex_ = -1;
    return shadowLabel.get();
}

void SKDropShadowLabelNode::setText(const std::string& value) {
    text = value;
    if (auto* s = shadow()) s->text = value;
}

void SKDropShadowLabelNode::setFontSize(double size) {
    fontSize = size;
    if (auto* s = shadow()) s->fontSize = size;
}

void SKDropShadowLabelNode::setShadow(sk::Color shadowColor, sk::Point offset) {
    // An existing shadow is reused, so calling this again restyles the shadow instead of adding a
    // second child.
    if (!shadow()) {
        shadowLabel = sk::LabelNode::create();
        addChild(shadowLabel);
    }
    copyLabelProperties(*this, *shadowLabel);
    // The shadow is a child: it takes the label's scale and turn from it, once.
    shadowLabel->setScale(1);
    shadowLabel->zRotation = 0;
    // The shadow keeps its own user data: what is stored on the label (a greyed colour) must
    // not become the shadow's.
    if (userData) shadowLabel->userData = std::make_shared<fnd::Dictionary>(*userData);
    // The shadow sits just behind the label it belongs to.
    shadowLabel->zPosition = -0.001;
    shadowLabel->position = offset;
    shadowLabel->fontColor = shadowColor;
}

std::shared_ptr<SKDropShadowLabelNode> SKDropShadowLabelNode::cloneLabel() const {
    auto clone = create();
    copyLabelProperties(*this, *clone);
    // A source with no shadow gives the clone a black shadow at zero offset.
    sk::Color shadowColor = shadowLabel ? shadowLabel->fontColor : sk::Color::black();
    sk::Point offset = shadowLabel ? shadowLabel->position : sk::Point();
    clone->setShadow(shadowColor, offset);
    clone->position = position;
    clone->zPosition = zPosition;
    clone->name = name;
    clone->hidden = hidden;
    return clone;
}

std::shared_ptr<SKDropShadowLabelNode> SKDropShadowLabelNode::initWithLabel(const sk::LabelNodePtr& label,
                                                                            sk::Color shadowColor, sk::Point offset) {
    auto shadowed = create();
    copyLabelProperties(*label, *shadowed);
    shadowed->setShadow(shadowColor, offset);
    // The parent is read before the label is removed, and the replacement joins it first so it is
    // never detached.
    sk::NodePtr parent = label->parentPtr();
    if (parent) parent->addChild(shadowed);
    shadowed->position = label->position;
    shadowed->zPosition = label->zPosition;
    shadowed->name = label->name;
    shadowed->hidden = label->hidden;
    // The loop walks a copy of the children because removeFromParent changes the label's own list.
    for (const sk::NodePtr& child : std::vector<sk::NodePtr>(label->children())) {
        child->removeFromParent();
        shadowed->addChild(child);
    }
    label->removeFromParent();
    return shadowed;
}

sk::LabelNodePtr SKDropShadowLabelNode::convertShadowConfig(const sk::LabelNodePtr& label, const std::string& configName) {
    if (!label) return label;
    sk::NodePtr config = label->childNodeWithName(configName);
    if (!config) return label;
    // The default is black at 60% alpha; a "shadowColor" hex on the label wins over one on the
    // config child.
    sk::Color shadowColor = sk::Color::black().withAlpha(0.6f);
    if (const std::string* hex = label->userValue("shadowColor").asString())
        shadowColor = UIColor::colorFromHexString(*hex);
    else if (const std::string* childHex = config->userValue("shadowColor").asString())
        shadowColor = UIColor::colorFromHexString(*childHex);
    // The config node is taken out first so initWithLabel does not move it across with the other
    // children; only its position is used, as the offset.
    config->removeFromParent();
    return initWithLabel(label, shadowColor, config->position);
}

sk::NodePtr SKDropShadowLabelNode::makeCopy() const {
    auto copy = create();
    copyLabelPropertiesTo(*copy);
    const auto& kids = children();
    // Only the shadow's index is recorded here; the copy resolves its own child at that index on
    // its first shadow() call.
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == shadowLabel) copy->copiedShadowIndex_ = long(i);
    return copy;
}
