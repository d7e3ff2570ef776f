// Shadowed labels: the shadow following text and size, conversion of marked scene-file labels,
// clones.
#include <gtest/gtest.h>

#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SKNodeGrayScale.h"
#include "Support/BoxNode.h"
#include "Support/EventCapture.h"

namespace {

// Builds a label as a scene file would, giving each property a distinct value so that conversion
// tests can check each one is carried over.
sk::LabelNodePtr fileLabel(const std::string& name = "score") {
    auto label = sk::LabelNode::withFontNamed("Aachen-Regular");
    label->name = name;
    label->text = "0";
    label->fontSize = 40;
    label->fontColor = sk::Color::yellow();
    label->position = {10, 20};
    label->zPosition = 4;
    return label;
}

// The marker child found by name. Its position becomes the shadow's offset.
sk::NodePtr shadowConfig(sk::Point at) {
    auto config = sk::Node::create();
    config->name = "shadowConfig";
    config->position = at;
    return config;
}

TEST(SKDropShadowLabelNode, TheShadowFollowsTextAndSizeButNotColour) {
    auto label = SKDropShadowLabelNode::create();
    label->setShadow(sk::Color::black(), {1, -1});
    label->setText("12");
    label->setFontSize(50);
    // The colour is set directly on the label, and the shadow keeps its own black.
    label->fontColor = sk::Color::red();
    EXPECT_EQ(label->shadowLabel->text, "12");
    EXPECT_EQ(label->shadowLabel->fontSize, 50);
    EXPECT_EQ(label->shadowLabel->fontColor, sk::Color::black());
    EXPECT_EQ(label->shadowLabel->position, sk::Point(1, -1));
    // A z just below the label's keeps the shadow drawn behind the text.
    EXPECT_DOUBLE_EQ(label->shadowLabel->zPosition, -0.001);
    // The shadow is the first child, so any other children are drawn after it.
    EXPECT_EQ(label->children().front(), label->shadowLabel);

    // A deep copy keeps its shadow in step too.
    auto copy = sk::nodeCast<SKDropShadowLabelNode>(label->copy());
    // Setting the copy's text updates the copy's own first child, which shows that the copy's
    // shadow is its own node.
    copy->setText("7");
    EXPECT_EQ(sk::nodeCast<sk::LabelNode>(copy->children().front())->text, "7");
}

TEST(SKDropShadowLabelNode, AMarkedLabelIsReplacedInItsParent) {
    auto parent = sk::Node::create();
    auto label = fileLabel();
    // Scale and turn are not the defaults, so the test can show that the shadow does not apply
    // them a second time.
    label->xScale = 0.5;
    label->zRotation = 0.3;
    label->addChild(shadowConfig({2, -3}));
    auto icon = zmtest::BoxNode::make(10, 10);
    label->addChild(icon);
    parent->addChild(label);
    // A sibling added after the label, to show where the converted node lands.
    parent->addChild(sk::Node::create());

    auto converted = SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig");
    auto shadowed = sk::nodeCast<SKDropShadowLabelNode>(converted);
    ASSERT_TRUE(shadowed);
    EXPECT_EQ(label->parent(), nullptr);
    // The converted node ends up last among the parent's children, after the sibling.
    EXPECT_EQ(parent->children().back(), shadowed);
    EXPECT_EQ(shadowed->name, "score");
    EXPECT_EQ(shadowed->position, sk::Point(10, 20));
    EXPECT_EQ(shadowed->zPosition, 4);
    EXPECT_EQ(shadowed->text, "0");
    EXPECT_EQ(shadowed->fontColor, sk::Color::yellow());
    // With no colour given anywhere, the shadow is black at alpha 0.6.
    EXPECT_EQ(shadowed->shadowLabel->fontColor, sk::Color::black().withAlpha(0.6f));
    // The shadow's offset is the marker child's position, (2, -3).
    EXPECT_EQ(shadowed->shadowLabel->position, sk::Point(2, -3));
    // The shadow takes the label's scale and turn from its parent, the label, once.
    EXPECT_EQ(shadowed->xScale, 0.5);
    // The shadow keeps scale 1 and turn 0 because, as the label's child, it already inherits the
    // label's scale and turn.
    EXPECT_EQ(shadowed->shadowLabel->xScale, 1);
    EXPECT_EQ(shadowed->shadowLabel->yScale, 1);
    EXPECT_EQ(shadowed->shadowLabel->zRotation, 0);
    // The marker child is removed and the icon is kept after the shadow.
    ASSERT_EQ(shadowed->children().size(), 2u);  // the config child is gone; the icon after the shadow
    EXPECT_EQ(shadowed->children()[0], shadowed->shadowLabel);
    EXPECT_EQ(shadowed->children()[1], icon);
}

TEST(SKDropShadowLabelNode, TheShadowColourComesFromTheLabelFirstThenTheConfig) {
    auto both = fileLabel();
    auto config = shadowConfig({1, -1});
    config->setUserValue("shadowColor", "#0000FF");
    both->addChild(config);
    // Colours are hex texts. The label's own value, red, beats the marker's blue.
    both->setUserValue("shadowColor", "#FF0000");
    auto a = sk::nodeCast<SKDropShadowLabelNode>(SKDropShadowLabelNode::convertShadowConfig(both, "shadowConfig"));
    EXPECT_EQ(a->shadowLabel->fontColor, sk::Color::red());

    auto childOnly = fileLabel();
    auto config2 = shadowConfig({1, -1});
    config2->setUserValue("shadowColor", "#0000FF");
    childOnly->addChild(config2);
    auto b = sk::nodeCast<SKDropShadowLabelNode>(SKDropShadowLabelNode::convertShadowConfig(childOnly, "shadowConfig"));
    // When only the marker carries a colour, the marker's blue is used.
    EXPECT_EQ(b->shadowLabel->fontColor, sk::Color::blue());
}

TEST(SKDropShadowLabelNode, AnUnmarkedLabelStaysAsItIs) {
    auto parent = sk::Node::create();
    auto label = fileLabel();
    parent->addChild(label);
    // With no marker child, the same node comes back and stays in its parent.
    EXPECT_EQ(SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig"), label);
    EXPECT_EQ(label->parent(), parent.get());
}

TEST(SKDropShadowLabelNode, AClonelooksTheSameAndIsDetached) {
    auto parent = sk::Node::create();
    auto label = fileLabel();
    label->addChild(shadowConfig({3, -2}));
    label->addChild(zmtest::BoxNode::make(5, 5));
    parent->addChild(label);
    auto source = sk::nodeCast<SKDropShadowLabelNode>(SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig"));
    // The shadow colour is changed after conversion, to show that a clone copies its current
    // colour rather than the default one.
    source->shadowLabel->fontColor = sk::Color::green();
    auto clone = source->cloneLabel();
    EXPECT_EQ(clone->parent(), nullptr);
    // The clone drops the source's other children, such as the box, and keeps only its shadow.
    EXPECT_EQ(clone->children().size(), 1u);  // only its shadow
    EXPECT_EQ(clone->text, source->text);
    EXPECT_EQ(clone->fontColor, source->fontColor);
    EXPECT_EQ(clone->position, source->position);
    EXPECT_EQ(clone->shadowLabel->fontColor, sk::Color::green());
    EXPECT_EQ(clone->shadowLabel->position, sk::Point(3, -2));
}

TEST(SKDropShadowLabelNode, GreyingAShadowedLabelKeepsTheShadowsOwnColour) {
    auto label = fileLabel();
    label->setUserValue("kind", "counter");
    label->addChild(shadowConfig({1, -1}));
    auto shadowed = sk::nodeCast<SKDropShadowLabelNode>(SKDropShadowLabelNode::convertShadowConfig(label, "shadowConfig"));
    // Greying and then restoring brings the label back to yellow. The shadow keeps black at alpha
    // near 0.6, the tolerance allowing for float storage.
    setGrayScale(*shadowed, true);
    setGrayScale(*shadowed, false);
    EXPECT_EQ(shadowed->fontColor, sk::Color::yellow());
    EXPECT_NEAR(shadowed->shadowLabel->fontColor.a, 0.6, 0.01);
    EXPECT_EQ(shadowed->shadowLabel->fontColor.r, 0);
}

} // namespace
