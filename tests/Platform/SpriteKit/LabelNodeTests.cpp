/*
 * Tests font lookup and label layout. The registry maps font aliases to installed files and falls
 * back to a default path for unknown names. Labels measure their text, place it by alignment mode,
 * wrap it, and draw it blended toward a colour. Most checks compare frames with each other rather
 * than with fixed sizes, so they hold for whatever glyph metrics the resolved font has. The
 * drawing test renders a scene headlessly and samples one pixel.
 */
#include <gtest/gtest.h>

#include "Platform/SpriteKit/FontRegistry.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Support/Headless.h"

using namespace sk;

namespace {

// Builds a label in an alias that the registry test expects to resolve to a real font file, so
// measurements here do not come from the fallback font.
LabelNodePtr textLabel(const std::string& text, double size = 40) {
    auto node = LabelNode::withFontNamed("Aachen-Regular");
    node->text = text;
    node->fontSize = size;
    return node;
}

} // namespace

TEST(FontRegistry, AliasesResolveToInstalledFontsWithFallback) {
    auto& fonts = FontRegistry::shared();
    for (const char* alias : {"Aachen-Regular", "Orbitron Bold"}) {
        EXPECT_TRUE(fonts.hasAlias(alias)) << alias;
        // A path different from the fallback shows that the alias found its own installed file.
        EXPECT_NE(fonts.fontPath(alias), fonts.fallbackPath()) << alias;
    }
    EXPECT_FALSE(fonts.fallbackPath().empty());
    // An unknown name still yields a usable path, the fallback, rather than an empty one.
    EXPECT_EQ(fonts.fontPath("No Such Font"), fonts.fallbackPath());
    EXPECT_TRUE(fonts.section("bitmapFonts").isDictionary());
}

TEST(LabelNode, MeasuresTextAndScalesWithFontSize) {
    auto small = textLabel("Level 12", 20), big = textLabel("Level 12", 40);
    Rect s = small->frame(), b = big->frame();
    ASSERT_GT(s.width(), 0);
    // Doubling the size should about double both dimensions; the 0.15 tolerance allows for metrics
    // that do not scale exactly linearly.
    EXPECT_NEAR(b.width() / s.width(), 2.0, 0.15);
    EXPECT_NEAR(b.height() / s.height(), 2.0, 0.15);
    EXPECT_GT(textLabel("Level 123")->frame().width(), textLabel("Level 1")->frame().width());
    EXPECT_TRUE(textLabel("")->frame().isEmpty());
    auto unknownFont = textLabel("abc");
    unknownFont->fontName = "No Such Font";
    // An unknown font still measures through the fallback, so the text keeps a positive width.
    EXPECT_GT(unknownFont->frame().width(), 0);
}

TEST(LabelNode, AlignmentModesPlaceTheBlockAroundTheOrigin) {
    auto node = textLabel("Hg");
    node->verticalAlignmentMode = LabelVerticalAlignment::Bottom;
    node->horizontalAlignmentMode = LabelHorizontalAlignment::Left;
    // With Left and Bottom the block starts at the origin, so this rect gives the width and height
    // the other modes are checked against.
    const Rect base = node->textRect();
    const double w = base.width(), h = base.height();
    EXPECT_EQ(base.origin, Point(0, 0));

    struct Case {
        LabelHorizontalAlignment h;
        LabelVerticalAlignment v;
        double minX, minY;
    };
    // For example, Center shifts the block by half its size each way, to (-w/2, -h/2), and Right
    // with Top by its full size, to (-w, -h).
    const Case cases[] = {
        {LabelHorizontalAlignment::Center, LabelVerticalAlignment::Center, -w / 2, -h / 2},
        {LabelHorizontalAlignment::Right, LabelVerticalAlignment::Top, -w, -h},
        {LabelHorizontalAlignment::Left, LabelVerticalAlignment::Bottom, 0, 0},
    };
    for (const Case& c : cases) {
        node->horizontalAlignmentMode = c.h;
        node->verticalAlignmentMode = c.v;
        EXPECT_NEAR(node->textRect().minX(), c.minX, 1e-9);
        EXPECT_NEAR(node->textRect().minY(), c.minY, 1e-9);
    }
    // Baseline: the descender hangs below the origin, the rest stands above it.
    node->verticalAlignmentMode = LabelVerticalAlignment::Baseline;
    Rect r = node->textRect();
    EXPECT_LT(r.minY(), 0);
    // The part above the baseline is more than twice the descender's depth.
    EXPECT_GT(r.maxY(), -r.minY() * 2);
}

TEST(LabelNode, WrapsAtPreferredWidthAndLimitsLines) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    auto one = textLabel(text, 30);
    auto wrapped = textLabel(text, 30);
    wrapped->numberOfLines = 0;
    wrapped->preferredMaxLayoutWidth = 200;
    auto two = textLabel(text, 30);
    two->numberOfLines = 2;
    two->preferredMaxLayoutWidth = 200;

    EXPECT_GT(one->frame().width(), 200);
    EXPECT_LE(wrapped->frame().width(), 200);
    double lineHeight = one->frame().height();
    // A 43-character sentence at size 30 is wider than 200 on one line; wrapped, it should stand
    // more than two line heights tall (2.5 × 0.8 = 2).
    EXPECT_GT(wrapped->frame().height(), 2.5 * lineHeight * 0.8);
    // Limited to two lines, the height lies between 1.5 and 2.5 single-line heights.
    EXPECT_LT(two->frame().height(), 2.5 * lineHeight);
    EXPECT_GT(two->frame().height(), 1.5 * lineHeight);

    // One line never wraps and shows newlines as spaces.
    auto newline = textLabel("a\nb", 30);
    // The default line count keeps the text on one line, since the unwrapped label above exceeds
    // 200, so "a\nb" measures like "a b".
    EXPECT_NEAR(newline->frame().height(), textLabel("a b", 30)->frame().height(), 1e-9);
}

TEST(LabelNode, DrawsInFontColourBlendedTowardColour) {
    zmtest::Headless headless;
    auto scene = Scene::create({768, 1024});
    scene->backgroundColor = Color::black();
    auto node = textLabel("\u2588\u2588\u2588", 200);  // full blocks: solid ink at the centre
    node->fontName = "Helvetica";
    node->verticalAlignmentMode = LabelVerticalAlignment::Center;
    node->fontColor = Color::red();
    node->color = Color::blue();
    node->colorBlendFactor = 0.5;
    scene->addChild(node);
    headless.present(scene);
    auto pixel = zmtest::pixelAt(headless.screenshot(), 225, 400);
    // Red blended halfway toward blue gives about (127.5, 0, 127.5), hence 128 with a tolerance of
    // 4. The sampled point lies inside the solid block glyphs.
    EXPECT_TRUE(pixel.near({128, 0, 128, 255}, 4)) << pixel;
}
