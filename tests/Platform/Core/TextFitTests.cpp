// Cutting a text to fit: the longest prefix that fits, between UTF-8 characters, found with
// work that grows with the answer, not with the text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Platform/Core/TextFit.h"

namespace {

// Fits while the prefix has at most `limit` characters (one byte each, or two for "é"), counting
// what the search measures.
struct Counter {
    size_t limit;
    size_t calls = 0, bytes = 0;
    bool operator()(std::string_view prefix) {
        ++calls;
        bytes += prefix.size();
        size_t characters = 0;
        for (unsigned char c : prefix) characters += (c & 0xC0) != 0x80;
        return characters <= limit;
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
