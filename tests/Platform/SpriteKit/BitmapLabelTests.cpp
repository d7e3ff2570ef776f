/*
 * Tests the bitmap-font label node and its fonts: that each font in the table loads with glyphs
 * for printable ASCII, that a font's atlas pixels are decoded only when drawn, and that unknown
 * fonts fail. They also cover width, alignment, draw batching and rendered output. Labels come
 * from a shared helper, are attached to scenes, and are checked through their geometry
 * (totalWidth, textRect, frame), through a DrawList built from the scene, or through pixels of a
 * headless screenshot.
 */
#include <gtest/gtest.h>

#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"
#include "Support/EventCapture.h"
#include "Support/Headless.h"

using namespace sk;

namespace {

// The font used by the tests that build labels through label().
constexpr const char* kFont = "ZMBoardFont";

BitmapLabelNodePtr label(const std::string& text) {
    auto node = BitmapLabelNode::create(kFont, text);
    // Failure is reported without stopping the test, and the null pointer is still returned, so
    // each caller must ASSERT_TRUE before use.
    if (!node) ADD_FAILURE() << "the bitmap font " << kFont << " did not load";
    return node;
}

} // namespace

TEST(BitmapLabelTest, EveryBitmapFontOfTheTableLoads) {
    for (const char* name : {"ZMBoardFont", "ZMTitleFont"}) {
        // Tags each assertion with the font name, so a failure shows which font broke.
        SCOPED_TRACE(name);
        auto font = BitmapFont::named(name);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->size(), 50);
        EXPECT_GT(font->ascent(), 0);
        EXPECT_GT(font->descent(), 0);
        EXPECT_GE(font->lineHeight(), font->ascent());
        EXPECT_FALSE(font->texture()->isEmpty());
        // Codes 33 to 126 are the printable ASCII characters other than space; each needs an
        // image, a positive advance and uv coordinates inside the unit texture.
        for (char32_t c = 33; c < 127; ++c) {
            const BitmapGlyph* g = font->glyph(c);
            ASSERT_TRUE(g && g->hasImage()) << char(c);
            EXPECT_GT(g->advance, 0);
            EXPECT_GT(g->uv.width(), 0);
            EXPECT_LE(g->uv.maxX(), 1.0);
            EXPECT_LE(g->uv.maxY(), 1.0);
        }
        const BitmapGlyph* space = font->glyph(U' ');
        ASSERT_TRUE(space);
        // Space takes room on the line but has nothing to draw.
        EXPECT_FALSE(space->hasImage());
        EXPECT_GT(space->advance, 0);
        EXPECT_EQ(font->glyph(U'\u20AC'), font->glyph(U'?'));  // missing characters show "?"
    }
}

// Loading a font reads its atlas's header only: the pixels are decoded when first drawn, and
// a tree's labels name the atlas among the images they show, so that it is decoded ahead.
TEST(BitmapLabelTest, TheAtlasIsDecodedWhenFirstDrawn) {
    // Emptying the cache forces a fresh load, so the atlas cannot already be resident from an
    // earlier test.
    BitmapFont::purgeCache();
    auto node = label("12");
    ASSERT_TRUE(node);
    const auto& atlas = node->font()->texture()->source();
    EXPECT_FALSE(atlas->isResident());
    auto scene = Scene::create({200, 100});
    scene->addChild(node);
    // The scene's shown images must be exactly the label's atlas.
    EXPECT_EQ(Texture::imagesInTree(*scene).shown, std::vector{node->font()->texture()});
    zmtest::Headless headless;
    headless.present(scene);
    // Presenting and then taking a screenshot drives a draw, which is what makes the pixels
    // resident.
    headless.screenshot();
    EXPECT_TRUE(atlas->isResident());
}

TEST(BitmapLabelTest, AnUnknownFontGivesNoLabelAndOneConsoleLine) {
    zmtest::EventCapture capture;
    EXPECT_EQ(BitmapLabelNode::create("NoSuchBitmapFont", "1"), nullptr);
    EXPECT_EQ(BitmapLabelNode::create("NoSuchBitmapFont", "2"), nullptr);
    EXPECT_EQ(BitmapLabelNode::create("../Fonts/ZMBoardFont", "3"), nullptr);
    auto lines = capture.texts("console");
    // Three failed creates must give exactly two console lines, the first naming the missing font;
    // the relative-path name is refused as well.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("NoSuchBitmapFont"), std::string::npos);
}

TEST(BitmapLabelTest, TotalWidthIsTheWidestLineAtFontScaleOne) {
    auto l = label("LEVEL 7");
    ASSERT_TRUE(l);
    const auto& font = *l->font();
    double expected = 0;
    // The expected width is the sum of every glyph's advance, the space included.
    for (char c : std::string("LEVEL 7")) expected += font.glyph(char32_t(c))->advance;
    EXPECT_DOUBLE_EQ(l->totalWidth(), expected);
    l->fontScale = 0.5;
    EXPECT_DOUBLE_EQ(l->totalWidth(), expected);  // unaffected by the font scale
    // textRect does apply the scale, so a width W becomes W * 0.5.
    EXPECT_DOUBLE_EQ(l->textRect().width(), expected * 0.5);

    l->text = "1\nLEVEL 7\n22";
    // With several lines the widest one counts, and "LEVEL 7" is wider than "1" and "22".
    EXPECT_DOUBLE_EQ(l->totalWidth(), expected);
    l->text = "";
    EXPECT_EQ(l->totalWidth(), 0);
    // An empty label gives a null rect, not a zero-sized one.
    EXPECT_TRUE(l->textRect().isNull);
    l->text = "\xC3\xA9\xFF";  // a two-byte character and a stray byte: two "?" glyphs
    EXPECT_DOUBLE_EQ(l->totalWidth(), 2 * font.glyph(U'?')->advance);
}

TEST(BitmapLabelTest, AlignmentPlacesTheBlockAroundTheOrigin) {
    auto l = label("Best 12");
    ASSERT_TRUE(l);
    l->fontScale = 0.5;
    // The ascent is scaled like the glyphs and is used for the Baseline check.
    const double ascent = l->font()->ascent() * 0.5;
    using H = LabelHorizontalAlignment;
    using V = LabelVerticalAlignment;
    // Each case pairs an alignment with the functions that pick the rect edges that must land on
    // the origin.
    struct Case {
        H h;
        V v;
        double (*x)(const Rect&);  // the edge that must sit at x = 0
        double (*y)(const Rect&);  // the edge that must sit at y = 0 (or ascent above for Baseline)
    };
    const Case cases[] = {
        {H::Left, V::Bottom, [](const Rect& r) { return r.minX(); }, [](const Rect& r) { return r.minY(); }},
        {H::Center, V::Center, [](const Rect& r) { return r.midX(); }, [](const Rect& r) { return r.midY(); }},
        {H::Right, V::Top, [](const Rect& r) { return r.maxX(); }, [](const Rect& r) { return r.maxY(); }},
    };
    for (const auto& c : cases) {
        l->horizontalAlignmentMode = c.h;
        l->verticalAlignmentMode = c.v;
        Rect r = l->textRect();
        EXPECT_NEAR(c.x(r), 0, 1e-9);
        EXPECT_NEAR(c.y(r), 0, 1e-9);
    }
    l->verticalAlignmentMode = V::Baseline;
    // Baseline puts y = 0 on the baseline, so the rect's top sits one scaled ascent above it.
    EXPECT_NEAR(l->textRect().maxY(), ascent, 1e-9);

    // Two lines under Top grow downwards by one line height.
    l->verticalAlignmentMode = V::Top;
    double oneLine = l->textRect().height();
    l->text = "Best\n12";
    // The second line adds lineHeight * 0.5, while Top keeps the top edge at 0.
    EXPECT_NEAR(l->textRect().height(), oneLine + l->font()->lineHeight() * 0.5, 1e-9);
    EXPECT_NEAR(l->textRect().maxY(), 0, 1e-9);

    // frame is in the parent's space: position and node scale apply on top.
    l->position = {100, 50};
    l->setScale(2);
    Rect f = l->frame();
    // With Top alignment maxY is 0 in local space, and 0 * 2 + 50 = 50; the height doubles under
    // scale 2.
    EXPECT_NEAR(f.maxY(), 50, 1e-9);
    EXPECT_NEAR(f.height(), 2 * l->textRect().height(), 1e-9);
}

TEST(BitmapLabelTest, GlyphsAreDrawnAsOneBatchInsideTheTextRect) {
    auto scene = Scene::create({768, 1024});
    auto l = label("LEVEL 7");
    ASSERT_TRUE(l);
    l->fontScale = 0.8;
    l->position = {0, 100};
    scene->addChild(l);
    // A copy with empty text sits beside the original in the same scene.
    auto copy = std::static_pointer_cast<BitmapLabelNode>(l->copy());
    copy->text = "";
    scene->addChild(copy);  // an empty label draws nothing

    DrawList list;
    list.build(*scene, {768, 1024});
    std::vector<const DrawItem*> mine;
    for (const DrawItem* item : list.flatten())
        if (item->node == l.get() || item->node == copy.get()) mine.push_back(item);
    // Only the non-empty label yields an item, and all of its glyphs share that one item.
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->node, l.get());
    // "LEVEL 7" has seven characters, but the space has no image: 6 quads × 6 vertices = 36.
    EXPECT_EQ(mine[0]->vertexCount, 6u * 6u);  // six visible glyphs, two triangles each
    EXPECT_EQ(mine[0]->texture, l->font()->texture()->source());
}

TEST(BitmapLabelTest, ScreenshotShowsOutlinedText) {
    auto scene = Scene::create({768, 1024});
    // The blue component, 200, is checked at a corner after rendering.
    scene->backgroundColor = Color::rgb255(40, 120, 200);
    struct Line {
        const char* font;
        const char* text;
        double scale;
        double y;
        LabelHorizontalAlignment h;
    };
    // The lines vary font, scale, height and alignment, and all are placed at x = 0.
    const Line lines[] = {
        {"ZMTitleFont", "SETTINGS", 1.2, 300, LabelHorizontalAlignment::Center},
        {"ZMBoardFont", "LEVEL 25", 1.0, 120, LabelHorizontalAlignment::Center},
        {"ZMBoardFont", "+150", 0.5, 0, LabelHorizontalAlignment::Left},
        {"ZMBoardFont", "Best 1234", 0.6, -120, LabelHorizontalAlignment::Right},
        {"ZMTitleFont", "the level 12 ?", 0.7, -260, LabelHorizontalAlignment::Center},
    };
    for (const auto& line : lines) {
        auto l = BitmapLabelNode::create(line.font, line.text);
        ASSERT_TRUE(l);
        l->fontScale = line.scale;
        l->position = {0, line.y};
        l->horizontalAlignmentMode = line.h;
        scene->addChild(l);
    }
    zmtest::Headless app({768, 1024});
    app.present(scene);
    app.step();
    app.saveScreenshot("BitmapLabels");
    fnd::Image shot = app.screenshot();
    ASSERT_EQ(shot.width, 768);

    // Along the middle row of "LEVEL 25" there are bright fill pixels and dark outline pixels;
    // the background shows beside the text.
    int bright = 0, dark = 0;
    // 1024 / 2 - 120 - 2 = 390, the pixel row read for the "LEVEL 25" line placed at y = 120.
    const int row = 1024 / 2 - 120 - 2;
    for (int x = 0; x < shot.width; ++x) {
        const uint8_t* p = shot.pixel(x, row);
        // A pixel counts as bright with red above 230 and green above 220, and as dark with all
        // three channels low.
        if (p[0] > 230 && p[1] > 220) ++bright;
        if (p[0] < 90 && p[1] < 60 && p[2] < 40) ++dark;
    }
    EXPECT_GT(bright, 40);
    EXPECT_GT(dark, 20);
    // A corner pixel away from any text must keep the background blue.
    const uint8_t* corner = shot.pixel(5, 5);
    EXPECT_EQ(corner[2], 200);
}
