#include <gtest/gtest.h>

#include <string>

#include "Platform/Backend/Software/SdlTextLayout.h"
#include "Platform/SpriteKit/TextLayout.h"
#include "Platform/SpriteKit/Texture.h"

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
    for (const Case& c : {Case{"many small", 12, int(kTextLayoutCacheEntries) + 100}, Case{"wide and tall", 150, 60}}) {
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
