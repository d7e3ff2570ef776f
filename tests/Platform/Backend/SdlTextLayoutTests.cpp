#include <gtest/gtest.h>

#include <string>

#include "Platform/Backend/Software/SdlTextLayout.h"
#include "Platform/SpriteKit/TextLayout.h"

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
