// Cutting a text to fit: the longest prefix that fits, between UTF-8 characters, found with
// work that grows with the answer, not with the text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Platform/Core/TextFit.h"

namespace {

// Whole UTF-8 characters of a text: a lead byte counts only with all its continuation bytes, so
// a prefix cut inside a character has one character less than the lead byte suggests.
size_t wholeCharacters(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (i + length > text.size()) break;
        count += 1;
        i += length;
    }
    return count;
}

// Fits while the prefix has at most `limit` whole characters, counting what the search measures.
struct Counter {
    size_t limit;
    size_t calls = 0, bytes = 0;
    bool operator()(std::string_view prefix) {
        ++calls;
        bytes += prefix.size();
        return wholeCharacters(prefix) <= limit;
    }
};

std::string repeated(std::string_view piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(TextFit, TheLongestPrefixThatFitsEndsBetweenCharacters) {
    struct Case {
        std::string text;
        size_t limit;
        size_t prefix;  // bytes
    };
    const Case cases[] = {{"", 5, 0},
                          {"abc", 5, 3},
                          {"abcdef", 0, 0},
                          {"abcdef", 4, 4},
                          {repeated("é", 40), 17, 34},
                          {"a" + repeated("é", 40), 1, 1},
                          {repeated("x", 1000), 999, 999},
                          {repeated("x", 1000), 1000, 1000}};
    for (const Case& c : cases) {
        Counter fits{c.limit};
        EXPECT_EQ(sk::fittingPrefix(c.text, std::ref(fits)), c.prefix) << c.text.size() << " " << c.limit;
    }
    // Characters of one to four bytes in turn: every limit gives the prefix of that many whole
    // characters, never one that ends inside the next.
    const std::string mixed = repeated("a\u00e9\u20ac\U0001F600", 12);
    size_t boundary = 0;
    for (size_t limit = 0; limit <= 48; ++limit) {
        Counter fits{limit};
        EXPECT_EQ(sk::fittingPrefix(mixed, std::ref(fits)), boundary) << limit;
        if (boundary < mixed.size()) boundary += size_t(1) + limit % 4;
    }
}

TEST(TextFit, TheWorkGrowsWithWhatFitsNotWithTheText) {
    for (size_t length : {size_t(80000), size_t(300000), size_t(3000000)}) {
        Counter fits{40};
        EXPECT_EQ(sk::fittingPrefix(repeated("7", length), std::ref(fits)), 40u);
        EXPECT_LT(fits.calls, 20u) << length;
        EXPECT_LT(fits.bytes, 1000u) << length;
    }
}

TEST(TextFit, ATextThatDoesNotFitEndsWithTheEllipsis) {
    auto fitsIn = [](size_t bytes) { return [bytes](std::string_view line) { return line.size() <= bytes; }; };
    EXPECT_EQ(sk::truncatedToFit("short", "...", fitsIn(10)), "short");
    EXPECT_EQ(sk::truncatedToFit("a longer line", "...", fitsIn(10)), "a longe...");
    EXPECT_EQ(sk::truncatedToFit("éééééé", "…", fitsIn(8)), "éé…");
    EXPECT_EQ(sk::truncatedToFit("abcdef", "...", fitsIn(2)), "...");
}

} // namespace
