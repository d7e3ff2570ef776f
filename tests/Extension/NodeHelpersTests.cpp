/*
 * Tests for two node helpers. The first reads "mask", "maskPos" and "maskAnchor" from a crop
 * node's user data and replaces the mask with a white rectangle or an image sprite, or clears it.
 * The second swaps a label for a bitmap-font label in the same parent, copying its placement,
 * look, user data and children. The crop fixture gives each node a prior mask so the tests can
 * tell replaced, cleared and untouched apart. The label fixture sets every copied property to a
 * non-default value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Extension/NodeHelpers.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace {

// Null when there is no mask or the mask is not a sprite.
sk::SpriteNodePtr maskOf(const sk::CropNode& crop) { return sk::nodeCast<sk::SpriteNode>(crop.maskNode); }

std::shared_ptr<sk::CropNode> cropWith(fnd::Dictionary userData) {
    auto crop = sk::CropNode::create();
    crop->userData = std::make_shared<fnd::Dictionary>(std::move(userData));
    crop->maskNode = sk::SpriteNode::withColor(sk::Color::red(), {1, 1});  // an earlier mask
    return crop;
}

TEST(CropMaskFromUserData, MaskTexts) {
    struct Case {
        const char* text;
        std::optional<sk::Size> whiteSize;  // a white rectangle of that size
        bool cleared;
    };
    // Two plain numbers may carry surrounding spaces and negative values. A missing half, an empty
    // text, a word or exponent notation clears the mask instead of drawing a rectangle.
    const Case cases[] = {
        {"300,200", sk::Size(300, 200), false},
        {" 12.5 , -3 ", sk::Size(12.5, -3), false},
        {"300,", std::nullopt, true},
        {",300", std::nullopt, true},
        {"", std::nullopt, true},
        {"300,abc", std::nullopt, true},
        {"1e3,2", std::nullopt, true},
    };
    for (const auto& c : cases) {
        auto crop = cropWith({{"mask", c.text}});
        applyCropMaskFromUserData(*crop);
        auto mask = maskOf(*crop);
        if (c.cleared) {
            EXPECT_EQ(crop->maskNode, nullptr) << c.text;
            continue;
        }
        ASSERT_TRUE(mask) << c.text;
        EXPECT_EQ(mask->texture, nullptr);
        EXPECT_EQ(mask->color, sk::Color::white());
        EXPECT_EQ(mask->size, *c.whiteSize) << c.text;
    }
}

TEST(CropMaskFromUserData, ImageMaskPositionAndAnchor) {
    // Only the first two numbers of "maskPos" are used: "10,-3,99" places the mask at (10, -3).
    auto crop = cropWith({{"mask", "ZM_Gameplay_Chestnut1"}, {"maskPos", "10,-3,99"}, {"maskAnchor", "0,1"}});
    applyCropMaskFromUserData(*crop);
    auto mask = maskOf(*crop);
    ASSERT_TRUE(mask);
    ASSERT_TRUE(mask->texture);
    EXPECT_EQ(mask->texture->name(), "ZM_Gameplay_Chestnut1");
    EXPECT_EQ(mask->position, sk::Point(10, -3));
    EXPECT_EQ(mask->anchorPoint, sk::Point(0, 1));

    // An unreadable position leaves (0, 0), and an anchor text with a single number leaves the
    // anchor at (0.5, 0.5).
    auto bad = cropWith({{"mask", "4,4"}, {"maskPos", "x,1"}, {"maskAnchor", "0.5"}});
    applyCropMaskFromUserData(*bad);
    EXPECT_EQ(maskOf(*bad)->position, sk::Point(0, 0));
    EXPECT_EQ(maskOf(*bad)->anchorPoint, sk::Point(0.5, 0.5));
}

TEST(CropMaskFromUserData, WithoutMaskTextNothingChanges) {
    // A dictionary with no "mask" key, or with a number in place of text, leaves the very same
    // mask node in place and does not move it.
    for (auto data : {fnd::Dictionary{{"maskPos", "5,5"}}, fnd::Dictionary{{"mask", 300}}}) {
        auto crop = cropWith(data);
        auto before = crop->maskNode;
        applyCropMaskFromUserData(*crop);
        EXPECT_EQ(crop->maskNode, before);
        EXPECT_EQ(maskOf(*crop)->position, sk::Point(0, 0));
    }
    auto plain = sk::CropNode::create();
    applyCropMaskFromUserData(*plain);
    EXPECT_EQ(plain->maskNode, nullptr);
}

class BitmapLabelSwap : public ::testing::Test {
protected:
    static constexpr const char* font = "ZMBoardFont";

    // The label goes between two sibling nodes so the tests can see where the bitmap label lands
    // among its parent's children.
    void SetUp() override {
        parent = sk::Node::create();
        parent->addChild(sk::Node::create());
        label = sk::LabelNode::create();
        label->text = "LEVEL 7";
        label->fontSize = 25;
        label->position = {12, -40};
        label->zPosition = 4;
        label->zRotation = 0.3;
        label->name = "lbLevel";
        label->alpha = 0.5;
        label->hidden = true;
        parent->addChild(label);
        parent->addChild(sk::Node::create());
    }

    sk::NodePtr parent;
    sk::LabelNodePtr label;
};

TEST_F(BitmapLabelSwap, CopiesPlaceLookAndChildren) {
    // The bitmap's "coreScale" entry is replaced by the computed scale. The label's own dictionary
    // still holds "x", so the bitmap gets a copy and does not share the label's dictionary.
    label->userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{"coreScale", "x"}, {"limitWidth", 300}});
    auto first = sk::Node::create(), second = sk::Node::create();
    label->addChild(first);
    label->addChild(second);

    auto bitmap = replaceWithBitmapLabel(font, label);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->text, "LEVEL 7");
    EXPECT_EQ(bitmap->position, sk::Point(12, -40));
    EXPECT_EQ(bitmap->zPosition, 4);
    EXPECT_EQ(bitmap->zRotation, 0.3);
    EXPECT_EQ(bitmap->name, "lbLevel");
    // A font size of 25 gives a scale of 0.5 here, and a font size of 50 gives 1 in the next test.
    EXPECT_EQ(bitmap->xScale, 0.5);
    EXPECT_EQ(bitmap->yScale, 0.5);
    EXPECT_EQ(bitmap->alpha, 0.5);
    EXPECT_TRUE(bitmap->hidden);
    ASSERT_TRUE(bitmap->userData);
    EXPECT_NE(bitmap->userData, label->userData);
    EXPECT_EQ((*bitmap->userData)["coreScale"], fnd::Value(0.5));
    EXPECT_EQ((*bitmap->userData)["limitWidth"], fnd::Value(300));
    EXPECT_EQ((*label->userData)["coreScale"], fnd::Value("x"));
    ASSERT_EQ(bitmap->children().size(), 2u);
    EXPECT_EQ(bitmap->children()[0], first);
    EXPECT_EQ(bitmap->children()[1], second);
    // The bitmap is appended as the parent's last child rather than taking the label's middle
    // slot, and the label is detached, so the parent keeps three children.
    EXPECT_EQ(bitmap->parent(), parent.get());
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(parent->children().back(), bitmap);
    EXPECT_EQ(parent->children().size(), 3u);
}

TEST_F(BitmapLabelSwap, ScaleAndUserDataWithoutCoreScale) {
    label->fontSize = 50;
    label->userData = std::make_shared<fnd::Dictionary>(fnd::Dictionary{{"bitmapFont", font}});
    auto bitmap = replaceWithBitmapLabel(font, label);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->xScale, 1);
    // With no "coreScale" entry to begin with, none is added.
    EXPECT_FALSE(bitmap->userData->contains("coreScale"));

    // A label with no parent and no user data still converts, and its copy's user data stays null.
    auto bare = sk::LabelNode::create();
    auto unparented = replaceWithBitmapLabel(font, bare);
    ASSERT_TRUE(unparented);
    EXPECT_EQ(unparented->userData, nullptr);
    EXPECT_EQ(unparented->parent(), nullptr);
    EXPECT_EQ(unparented->text, "");
}

TEST_F(BitmapLabelSwap, AlignmentModes) {
    using V = sk::LabelVerticalAlignment;
    using H = sk::LabelHorizontalAlignment;
    struct Case { V from, to; H horizontal; };
    // Baseline becomes Center, and every other vertical mode and each horizontal mode carries over
    // unchanged.
    const Case cases[] = {
        {V::Bottom, V::Bottom, H::Right},
        {V::Top, V::Top, H::Left},
        {V::Baseline, V::Center, H::Center},
        {V::Center, V::Center, H::Right},
    };
    for (const auto& c : cases) {
        auto l = sk::LabelNode::create();
        l->verticalAlignmentMode = c.from;
        l->horizontalAlignmentMode = c.horizontal;
        auto bitmap = replaceWithBitmapLabel(font, l);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->verticalAlignmentMode, c.to);
        EXPECT_EQ(bitmap->horizontalAlignmentMode, c.horizontal);
    }
}

TEST_F(BitmapLabelSwap, MissingFontLeavesTheLabel) {
    // An unknown font returns null before anything is moved, leaving the label and its parent as
    // they were.
    EXPECT_EQ(replaceWithBitmapLabel("NoSuchBitmapFont", label), nullptr);
    EXPECT_EQ(label->parent(), parent.get());
    EXPECT_EQ(parent->children().size(), 3u);
}

} // namespace
