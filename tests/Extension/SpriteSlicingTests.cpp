/*
 * Tests for cutting a textured sprite into separate sprites, either at fractional cut positions or
 * on an even or random grid. Each piece gets a part of the texture, a size and a position so that
 * together the pieces cover the original sprite, and every piece comes back without a parent. A
 * sprite without a texture gives no pieces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Extension/SpriteSlicing.h"
#include "Platform/SpriteKit/Random.h"
#include "Support/Headless.h"

namespace {

// A sprite whose texture is 200 x 100 points (400 x 200 pixels at 2 pixels per point).
sk::SpriteNodePtr makeSprite() {
    // 400 × 200 pixels at scale 2 gives 200 × 100 points.
    auto texture = sk::Texture::fromImage(zmtest::solidImage(400, 200, sk::Color::red()), 2.0);
    auto sprite = sk::SpriteNode::withTexture(texture);
    sprite->position = {10, 20};
    sprite->zPosition = 3;
    return sprite;
}

struct Expected {
    sk::Point position;
    sk::Size size;
};

void expectPieces(const std::vector<sk::SpriteNodePtr>& pieces, const std::vector<Expected>& expected) {
    ASSERT_EQ(pieces.size(), expected.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(pieces[i]->position.x, expected[i].position.x, 1e-9) << "piece " << i;
        EXPECT_NEAR(pieces[i]->position.y, expected[i].position.y, 1e-9) << "piece " << i;
        EXPECT_NEAR(pieces[i]->size.width, expected[i].size.width, 1e-9) << "piece " << i;
        EXPECT_NEAR(pieces[i]->size.height, expected[i].size.height, 1e-9) << "piece " << i;
        EXPECT_EQ(pieces[i]->parent(), nullptr);
    }
}

TEST(SpriteSlicing, CutListsAreSortedTrimmedAndFramed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { std::vector<double> cuts, expected; };
    // Cuts are sorted, and NaN and any value at or outside 0 or 1 are dropped. Duplicates stay,
    // and 0 and 1 frame the list.
    const Case cases[] = {
        {{}, {0, 1}},
        {{0.7, 0, -1, 0.3, 1, 2}, {0, 0.3, 0.7, 1}},
        {{0.5, 0.5}, {0, 0.5, 0.5, 1}},
        {{nan, 0.4}, {0, 0.4, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedCuts(c.cuts), c.expected);
}

TEST(SpriteSlicing, QuartersOfAnUnrotatedSprite) {
    auto sprite = makeSprite();
    // With the default anchor, the sprite spans x from -90 to 110 and y from -30 to 70. The 100 ×
    // 50 quarters are centred at x -40 or 60 and y -5 or 45, ordered left-bottom, left-top,
    // right-bottom, right-top.
    auto pieces = sliceSprite(*sprite, {0.5}, {0.5});
    expectPieces(pieces, {{{-40, -5}, {100, 50}}, {{-40, 45}, {100, 50}}, {{60, -5}, {100, 50}}, {{60, 45}, {100, 50}}});
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->zPosition, 3);
        EXPECT_EQ(piece->zRotation, 0);
    }
    // Upper left piece shows the upper left quarter of the texture.
    sk::Rect rect = pieces[1]->texture->textureRect();
    EXPECT_EQ(rect, sk::Rect(0, 0.5, 0.5, 0.5));
    // Unsorted and out-of-range cuts give the same pieces.
    auto same = sliceSprite(*sprite, {1.5, 0.5, 0}, {0.5, -2});
    ASSERT_EQ(same.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(same[i]->position, pieces[i]->position);
}

TEST(SpriteSlicing, WholeTextureAndEqualCuts) {
    auto sprite = makeSprite();
    sprite->anchorPoint = {0, 0};
    // With the anchor at (0, 0), the sprite spans x from 10 to 210. Cuts at 0.25 and 0.25 give
    // widths of 50, 0 and 150, centred at 35, 60 and 135.
    expectPieces(sliceSprite(*sprite, {}, {}), {{{110, 70}, {200, 100}}});
    auto pieces = sliceSprite(*sprite, {0.25, 0.25}, {});
    expectPieces(pieces, {{{35, 70}, {50, 100}}, {{60, 70}, {0, 100}}, {{135, 70}, {150, 100}}});
}

TEST(SpriteSlicing, RotationTurnsOffsetsAndIgnoresTinyAngles) {
    auto sprite = makeSprite();
    sprite->zRotation = std::numbers::pi / 2;
    // Each offset (x, y) becomes (-y, x) and is added to (10, 20): for example, (-50, -25) becomes
    // (25, -50), which puts the piece at (35, -30).
    auto pieces = sliceSprite(*sprite, {0.5}, {0.5});
    // Offsets (-50, -25), (-50, 25), (50, -25), (50, 25) turned a quarter counter-clockwise.
    expectPieces(pieces, {{{35, -30}, {100, 50}}, {{-15, -30}, {100, 50}}, {{35, 70}, {100, 50}}, {{-15, 70}, {100, 50}}});
    for (const auto& piece : pieces) {
        EXPECT_DOUBLE_EQ(piece->zRotation, std::numbers::pi / 2);
        EXPECT_EQ(piece->zPosition, 0);
    }

    // An angle of 0.0005 rad counts as no rotation: the pieces get rotation 0 and keep z 3.
    sprite->zRotation = 0.0005;
    for (const auto& piece : sliceSprite(*sprite, {0.5}, {})) {
        EXPECT_EQ(piece->zRotation, 0);
        EXPECT_EQ(piece->zPosition, 3);
    }
}

TEST(SpriteSlicing, GridsAndMissingTexture) {
    sk::Random::shared().seed(1);
    auto sprite = makeSprite();
    sprite->zRotation = 1;  // grids ignore the rotation
    // Four columns, each 50 wide, centred around the sprite's x of 10.
    auto even = sliceSpriteGrid(*sprite, 4, 1, false);
    expectPieces(even, {{{-65, 20}, {50, 100}}, {{-15, 20}, {50, 100}}, {{35, 20}, {50, 100}}, {{85, 20}, {50, 100}}});
    EXPECT_EQ(even[0]->zPosition, 3);

    auto random = sliceTextureGrid(sprite->texture, 3, 2, true, {0.5, 0.5});
    ASSERT_EQ(random.size(), 6u);
    double width = 0;
    // Pieces come in column order with two rows per column, so every second piece gives one
    // column's width. The three widths must add up to the texture's 200.
    for (size_t i = 0; i < random.size(); i += 2) width += random[i]->size.width;
    EXPECT_NEAR(width, 200, 1e-9);
    // Zero or negative counts give a single piece.
    EXPECT_EQ(sliceTextureGrid(sprite->texture, 0, -1, false, {0.5, 0.5}).size(), 1u);

    auto bare = sk::SpriteNode::withColor(sk::Color::white(), {10, 10});
    EXPECT_TRUE(sliceSprite(*bare, {0.5}, {0.5}).empty());
    EXPECT_TRUE(sliceSpriteGrid(*bare, 2, 2, false).empty());
}

} // namespace
