#include <gtest/gtest.h>

#include <string>

#include "Platform/Backend/Software/SdlTextLayout.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/TextLayout.h"
#include "Platform/SpriteKit/Texture.h"
#include "Support/EventCapture.h"

using namespace backend::software;

namespace {

sk::TextStyle style(const std::string& text, double fontSize) {
    sk::TextStyle s;
    s.text = text;
    s.fontName = "Aachen-Regular";
    s.fontSize = fontSize;
    return s;
}

} // namespace

// A score label gets a new text at every point: the cache must stay within its count and its
// bytes however many texts pass through it, and however wide they grow.
TEST(TextLayoutCache, StaysWithinItsCountAndItsBytesAndKeepsTheLatest) {
    struct Case {
        const char* name;
        double fontSize;
        int texts;
    };
    for (const Case& c : {Case{"many small", 12, int(kTextLayoutCacheEntries) + 100}, Case{"wide and tall", 60, 60}}) {
        SCOPED_TRACE(c.name);
        auto first = sk::TextLayout::make(style(std::string(c.name) + " 0", c.fontSize));
        ASSERT_TRUE(first->texture);
        std::shared_ptr<const sk::TextLayout> last;
        for (int i = 1; i < c.texts; ++i) {
            last = sk::TextLayout::make(style(std::string(c.name) + " " + std::to_string(i * 1000003), c.fontSize));
            const auto stats = textLayoutCacheStats();
            ASSERT_LE(stats.entries, kTextLayoutCacheEntries) << i;
            ASSERT_LE(stats.bytes, kTextLayoutCacheBytes) << i;
        }
        EXPECT_EQ(sk::TextLayout::make(style(std::string(c.name) + " " + std::to_string((c.texts - 1) * 1000003), c.fontSize)),
                  last);
        // The oldest was dropped, and comes back the same as before.
        auto again = sk::TextLayout::make(style(std::string(c.name) + " 0", c.fontSize));
        EXPECT_NE(again, first);
        EXPECT_EQ(again->size, first->size);
    }
}

// Headless, a layout is measured without drawing its glyphs; they are drawn when the pixels are
// first asked for, the same as a renderer that draws pixels gets them at once.
TEST(TextLayoutCache, HeadlessGlyphsAreDrawnWhenFirstAskedForAndMatchTheEagerOnes) {
    struct Case {
        const char* text;
        int lines;
        double maxWidth;
        sk::LabelHorizontalAlignment alignment;
    };
    for (const Case& c : {Case{"Lazy 1", 1, 0, sk::LabelHorizontalAlignment::Center},
                          Case{"Lazy two\nlines of it", 0, 0, sk::LabelHorizontalAlignment::Right},
                          Case{"lazy words wrapped to a narrow width", 0, 120, sk::LabelHorizontalAlignment::Left}}) {
        SCOPED_TRACE(c.text);
        sk::TextStyle s = style(c.text, 20);
        s.numberOfLines = c.lines;
        s.maxWidth = c.maxWidth;
        s.alignment = c.alignment;
        auto lazy = sk::TextLayout::make(s);
        ASSERT_TRUE(lazy->texture);
        const auto& source = lazy->texture->source();
        EXPECT_FALSE(source->isResident());
        auto pixels = source->pixels();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(lazy->texture->size(), lazy->size);

        // Pushed out of the cache, the same style laid out where pixels are drawn.
        for (size_t i = 0; i < kTextLayoutCacheEntries; ++i) sk::TextLayout::make(style("filler " + std::to_string(i), 8));
        sk::Texture::setPrefetchesOnLoad(true);
        auto eager = sk::TextLayout::make(s);
        sk::Texture::setPrefetchesOnLoad(false);
        ASSERT_NE(eager, lazy);
        ASSERT_TRUE(eager->texture && eager->texture->source()->isResident());
        EXPECT_EQ(eager->size, lazy->size);
        EXPECT_EQ(eager->lastBaseline, lazy->lastBaseline);
        EXPECT_EQ(eager->texture->source()->pixels()->rgba, pixels->rgba);
    }
}

// A label's image is bounded like every image, 4096 pixels a side: a text of 100,000
// characters on one line, a million on 20,000 lines, or a font too large for one line, is cut
// to what fits, with one console line; what is left is drawn.
TEST(TextLayoutBound, WhatDoesNotFitTheImageIsCut) {
    std::string lines, words;
    for (int i = 0; i < 20000; ++i) lines += std::string(49, 'w') + "\n";
    for (int i = 0; i < 200000; ++i) words += "word ";
    struct Case {
        const char* name;
        std::string text;
        int numberOfLines;
        double maxWidth;
        double fontSize;
    };
    const Case cases[] = {{"one long line", std::string(100000, 'x'), 1, 0, 32},
                          {"many lines", lines, 0, 0, 32},
                          {"many wrapped lines", words, 0, 300, 32},
                          {"a giant font", "A", 1, 0, 1e7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmtest::EventCapture events;
        sk::TextStyle s = style(c.text, c.fontSize);
        s.numberOfLines = c.numberOfLines;
        s.maxWidth = c.maxWidth;
        auto layout = sk::TextLayout::make(s);
        EXPECT_EQ(events.texts("console").size(), 1u);
        EXPECT_LE(layout->size.width * 2, fnd::kMaxImageSide);
        EXPECT_LE(layout->size.height * 2, fnd::kMaxImageSide);
        if (c.fontSize > 1000) {
            EXPECT_FALSE(layout->texture);  // not one line fits
            continue;
        }
        ASSERT_TRUE(layout->texture);
        const auto& source = layout->texture->source();
        EXPECT_LE(source->width, fnd::kMaxImageSide);
        EXPECT_LE(source->height, fnd::kMaxImageSide);
        // Filled with what fits, not dropped.
        EXPECT_GT(std::max(source->width, source->height), fnd::kMaxImageSide * 3 / 4);
    }
    auto pixels = sk::TextLayout::make(style(std::string(100000, 'x'), 32))->texture->source()->pixels();
    ASSERT_TRUE(pixels);
    EXPECT_LE(pixels->width, fnd::kMaxImageSide);
}
