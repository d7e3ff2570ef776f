// Number text of the editor's fields: reading with the default formatter, and the shortest
// round-trip text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/UIKit/NumberFormatter.h"

namespace {

// The reader accepts an optional sign, a bare leading or trailing point, an exponent and
// surrounding spaces. It rejects empty text, grouping, a comma as decimal point, hex, inf, nan,
// doubled signs and values that overflow such as 1e400.
TEST(NumberFormatter, Reads) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"270", 270},      {"1.5", 1.5},     {"-90", -90},   {"-2.9", -2.9},  {"+4", 4},       {".5", 0.5},
        {"12.", 12},       {"1e3", 1000},    {"2.5E-1", 0.25}, {" 7 ", 7},    {"-0", -0.0},    {"", std::nullopt},
        {" ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt}, {"1,5", std::nullopt},
        {"1 000", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1e400", std::nullopt},
        {"--1", std::nullopt},
    };
    ui::NumberFormatter formatter;
    for (const Case& c : cases) {
        // The trace names the text of any case that fails.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatter.numberFromString(c.text), c.number);
    }
}

// Whole values get ".0", and negative zero keeps its sign. Exponent form starts below 0.0001 and
// at 1e16, with a signed exponent of at least two digits, while 2^53 still prints in full.
// Infinities and NaN print in lower case.
TEST(NumberFormatter, ShortestText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {270, "270.0"},  {1, "1.0"},    {0.25, "0.25"}, {90, "90.0"},     {0.5, "0.5"},
        {-2, "-2.0"},    {0, "0.0"},    {-0.0, "-0.0"}, {0.1, "0.1"},     {1.0 / 3, "0.3333333333333333"},
        {143.33333333333334, "143.33333333333334"},     {1e6, "1000000.0"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {9007199254740992.0, "9007199254740992.0"},     {1e16, "1e+16"},
        {1.5e300, "1.5e+300"}, {INFINITY, "inf"},       {-INFINITY, "-inf"}, {NAN, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::shortestNumberText(c.value), c.text) << c.value;
}

// Every finite text reads back as the same value.
TEST(NumberFormatter, RoundTrip) {
    ui::NumberFormatter formatter;
    // The values include the smallest subnormal, the largest finite double, and 1e15 + 0.5, which
    // needs every digit to come back exactly.
    for (double v : {0.1 + 0.2, 1e-7, 123456.789, -5e-324, std::numeric_limits<double>::max(), 2.0 / 3, 1e15 + 0.5}) {
        auto back = formatter.numberFromString(ui::shortestNumberText(v));
        // ASSERT stops the loop at the first text that cannot be read, printing that text.
        ASSERT_TRUE(back) << ui::shortestNumberText(v);
        EXPECT_EQ(*back, v);
    }
}

} // namespace
